#pragma once
// The shell side of the tests that start the staged program under a virtual
// X server (StagedCopy::runScript runs a script as `bash -c SCRIPT start
// PROGRAM FOLDER` under the virtual display of cmake/testmain/
// VirtualDisplay.h, whose shell functions come first). A script begins with
// kStagedScript and
// then drives the program through the functions it defines. Every step waits
// for the window it acts on by a bounded poll, never by the clock: a key or a
// click goes to a named window only once that window is on the screen and
// has the keyboard, so a late dialog cannot let a typed path fall into the
// window behind it.
//
// The tests live in main/staged/ (a test program per file, label "staged").
//
// Variables: $program and $work (the script's $1 and $2: the program and
// the copy's folder), $pid (the program, once started), $wm_pid and
// $wm_name (the window manager, once started), $frame_sampler (the
// sampler's program, from StagedCopy::runScript).
//
// Every step that fails writes a line to $work/log.txt and returns false, so
// a script can go on or stop as it likes; runScript then fails, and
// StagedCopy::log() shows the lines with the program's error output. Limits
// in seconds: $window_limit for a window that a key opens
// (60), $start_limit for the main window after a start (240, the sanitizer
// tree on a busy machine).
//
//   running                       the program is still running
//   start_window_manager [WM], wm_running, note: the virtual display's own
//                                 (cmake/testmain/VirtualDisplay.h)
//   start_program [ARGS...]       starts the program, waits for its main
//                                 window and for the program to go idle
//   wait_for_window TITLE [LIMIT] a window of that title is viewable; the
//                                 title is exact, a final * matches any rest
//   wait_gone TITLE [LIMIT]       no window of that title is viewable
//   window_id TITLE               the id of that viewable window (or nothing)
//   focus TITLE                   waits for the window and gives it the
//                                 keyboard
//   key_to TITLE KEY...           focus, then the keys (xdotool names)
//   type_to TITLE TEXT            focus, then the text typed
//   menu_keys TITLE KEY...        focus, then the keys of a menu path, each
//                                 after the menu that the one before opened
//                                 is on the screen (alt+e g s)
//   open_menus                    how many menus or popups are open
//   wait_for_menus N [LIMIT]      at least N menus or popups are open
//   wait_menus_closed [LIMIT]     no menu or popup is open
//   wait_idle [LIMIT]             the program uses next to no processor time
//                                 for a second: it has done what it was
//                                 asked
//   frame TITLE                   "TITLE|x|y|width|height" of the window's
//                                 frame as the user sees it (border
//                                 included), or "TITLE|missing"
//   client_area TITLE             the same of the window's client area
//   geometry_of NAME ID           the same of the window with the id
//   outer_window ID               the window manager's frame of the window
//   frame_of NAME ID              the frame of the window with the id (ID
//                                 where it has none)
//   window_states TITLE           the window manager's states of the window
//                                 (maximised, full-screen...), a line each
//   managed_windows               the ids of the program's windows that the
//                                 window manager manages (no menus)
//   settled_frame TITLE [LIMIT]   frame, once the window manager has framed
//                                 the window (where one runs) and over a
//                                 second of polls the frame stays the same
//                                 and the program idle
//   shot TITLE FILE               a picture of the window
//   settled_shot TITLE FILE       shot, once two pictures in a row are the
//                                 same (the window is drawn)
//   wait_for_file FILE [LIMIT]    the file exists, is not empty and stops
//                                 growing
//   wait_for_change FILE STAMP [LIMIT]  the file differs from the state that
//                                 file_stamp gave before the step
//   file_stamp FILE               the file's size and modification time
//   open_map_window               Ctrl+K in the main window, waits for the
//                                 map window "Vivorived [Vivorived.map]"
//   open_through_dialog DIALOG FILE  FILE's whole path typed into the open
//                                 file window DIALOG, Return until it is gone
//   save_through_dialog TITLE KEYS DIALOG FILE  KEYS to window TITLE open
//                                 the file window DIALOG; FILE is typed
//                                 there and confirmed; waits for the file
//   start_sampler, sample_mark, stop_sampler: the frame sampler, from each
//                                 window's first map on (see below)
//   hold_window_manager, release_window_manager, busy_window_manager: the
//                                 window manager's own process held stopped
//                                 (see below)
//   start_program_held [ARGS...]  the program started with the window
//                                 manager held while it shows its windows
//   stop_program                  ends the program through its close path
//                                 (SIGTERM), KILL after a minute; appends its
//                                 exit code (or "killed") to $work/exit.txt
//
// The main window's title while no alternative is open is
// "Vlietkompas - ZRV - []".

namespace testsupport {

inline const char* const kStagedScript = R"VKSH(
program=$1
work=$2
pid=
wm_pid=
sampler_pid=
wm_held=
window_limit=${window_limit:-60}
start_limit=${start_limit:-240}

running() { [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; }

# The title as an anchored regular expression for xdotool.
title_pattern() {
  local t=$1 tail='$'
  case $t in *'*') t=${t%'*'}; tail= ;; esac
  printf '^%s%s' "$(printf '%s' "$t" | sed 's/[]\\.*^$()+?{}|[]/\\&/g')" "$tail"
}

window_id() { xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null | head -n 1; }

# A bounded xdotool search --sync, in steps of two seconds so that a program
# that ended is noticed at once.
wait_for_window() {
  local title=$1 limit=${2:-$window_limit} pattern found end
  pattern=$(title_pattern "$title")
  end=$((SECONDS + limit))
  while :; do
    found=$(timeout -k 1 2 xdotool search --sync --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
    [ -n "$found" ] && return 0
    if [ -n "$pid" ] && ! running; then note "the program ended while waiting for window '$title'"; return 1; fi
    if [ $SECONDS -ge $end ]; then note "no window '$title' after $limit s"; return 1; fi
  done
}

wait_gone() {
  local title=$1 limit=${2:-$window_limit} end
  end=$((SECONDS + limit))
  while [ -n "$(window_id "$title")" ]; do
    if [ $SECONDS -ge $end ]; then note "window '$title' still open after $limit s"; return 1; fi
    sleep 0.2
  done
}

focus() {
  local id i
  wait_for_window "$1" || return 1
  id=$(window_id "$1")
  for i in 1 2 3; do
    timeout -k 1 5 xdotool windowfocus --sync "$id" >/dev/null 2>&1 && return 0
    id=$(window_id "$1")
    [ -z "$id" ] && break
  done
  note "window '$1' did not take the keyboard"
  return 1
}

key_to() { local title=$1; shift; focus "$title" && xdotool key "$@"; }

type_to() { focus "$1" && xdotool type --delay 20 -- "$2"; }

# Menus and popups: viewable windows of the program that the window
# manager leaves alone (override-redirect), tool tips left out (Qt marks
# them so; a context menu it marks as nothing in particular).
open_menus() {
  local n=0 w
  for w in $(xdotool search --onlyvisible --class "$(basename "$program")" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP || n=$((n + 1))
  done
  echo $n
}

wait_for_menus() {
  local want=$1 limit=${2:-$window_limit} end
  end=$((SECONDS + limit))
  while [ "$(open_menus)" -lt "$want" ]; do
    if [ $SECONDS -ge $end ]; then note "fewer than $want menus open after $limit s"; return 1; fi
    if [ -n "$pid" ] && ! running; then note "the program ended while waiting for a menu"; return 1; fi
    sleep 0.1
  done
}

wait_menus_closed() {
  local limit=${1:-$window_limit} end
  end=$((SECONDS + limit))
  while [ "$(open_menus)" -gt 0 ]; do
    if [ $SECONDS -ge $end ]; then note "a menu still open after $limit s"; return 1; fi
    sleep 0.1
  done
}

menu_keys() {
  local title=$1 n=0 before
  shift
  focus "$title" || return 1
  before=$(open_menus)
  while [ $# -gt 1 ]; do
    xdotool key "$1"
    shift
    n=$((n + 1))
    wait_for_menus $((before + n)) || return 1
  done
  xdotool key "$1"
}

cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{print $12 + $13}'; }

# Milliseconds on the shell's own clock.
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

# Idle: at most $quiet_ticks ticks of processor time (a hundredth of a
# second each) a quarter of a second, in each of four polls in a row, a
# quarter of a second apart. An idle program still repaints its status
# bar's clock every second, which on a busy machine takes two or three
# ticks; work it was asked for takes twenty and more. The ticks count
# against the time the poll really took: on a loaded machine a poll that
# runs the X tools can take seconds, over which even an idle program spends
# more than three ticks, and the program was never seen idle.
quiet_ticks=3
# quiet_since TICKS_BEFORE TICKS_NOW MS_BEFORE MS_NOW: the program stayed
# within the idle rate between the two readings.
quiet_since() {
  local allowed=$(( quiet_ticks * ($4 - $3) / 250 ))
  [ $allowed -lt $quiet_ticks ] && allowed=$quiet_ticks
  [ $(($2 - $1)) -le $allowed ]
}

wait_idle() {
  local limit=${1:-$window_limit} end quiet=0 last now lastMs nowMs
  end=$((SECONDS + limit))
  last=$(cpu_ticks); lastMs=$(now_ms)
  while [ $quiet -lt 4 ]; do
    running || return 1
    if [ $SECONDS -ge $end ]; then note "the program was still busy after $limit s"; return 1; fi
    sleep 0.25
    now=$(cpu_ticks); nowMs=$(now_ms)
    [ -z "$now" ] && return 1
    if quiet_since "$last" "$now" "$lastMs" "$nowMs"; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now; lastMs=$nowMs
  done
}

# The ancestor of the window that the root holds: the window manager's frame.
outer_window() {
  local id=$1 parent root
  while :; do
    read -r root parent < <(xwininfo -tree -id "$id" 2>/dev/null | awk '/Root window id/{r=$4} /Parent window id/{p=$4} END{print r, p}')
    [ -z "$parent" ] || [ "$parent" = "$root" ] && break
    id=$parent
  done
  echo "$id"
}

# "NAME|x|y|width|height" of the window with the id (border included).
geometry_of() {
  xwininfo -id "$2" 2>/dev/null | awk -v n="$1" '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Border width/{b=$3} /Width:/{w=$2} /Height:/{h=$2} END{print n"|"x"|"y"|"w+2*b"|"h+2*b}'
}

# The frame the user sees: the client area and the frame an EWMH window
# manager says it draws around it (_NET_FRAME_EXTENTS), since its frame
# window may also hold borders nobody sees (metacity's GTK theme keeps
# invisible resize borders, 23 to 26 pixels, around its frame); the frame
# window itself where the window manager says nothing (twm).
frame_of() {
  local name=$1 id=$2 outer extents x y w h
  outer=$(outer_window "$id")
  [ "$outer" = "$id" ] && { geometry_of "$name" "$id"; return; }
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ' ')
  if [ -z "$extents" ]; then
    geometry_of "$name" "$outer"
    return
  fi
  local left right top bottom
  IFS=',' read -r left right top bottom <<< "$extents"
  IFS='|' read -r _ x y w h < <(geometry_of "$name" "$id")
  [ -z "$h" ] && { geometry_of "$name" "$outer"; return; }
  echo "$name|$((x - left))|$((y - top))|$((w + left + right))|$((h + top + bottom))"
}

frame() {
  local id
  id=$(window_id "$1")
  [ -z "$id" ] && { echo "$1|missing"; return; }
  frame_of "$1" "$(printf '0x%x' "$id")"
}

client_area() {
  local id
  id=$(window_id "$1")
  [ -z "$id" ] && { echo "$1|missing"; return; }
  geometry_of "$1" "$id"
}

# The window manager's states of the window (_NET_WM_STATE), a line each.
window_states() {
  local id
  id=$(window_id "$1")
  [ -n "$id" ] && xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -o '_NET_WM_STATE_[A-Z_]*' | grep -v '^_NET_WM_STATE_FOCUSED$'
}

# The ids of the program's windows that the window manager manages (menus
# and popups left out), in the order the X server lists them.
managed_windows() {
  local w
  for w in $(xdotool search --onlyvisible --class "$(basename "$program")" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || echo "$w"
  done
}

# The frame of the program's first managed window (the splash, which has no
# title to find it by) once framed and the same over a second, the program
# idle; its id is left in first_window.
settled_first_window() {
  local limit=${1:-$window_limit} end outer now last= same=0
  end=$((SECONDS + limit))
  first_window=
  until [ -n "$first_window" ]; do
    first_window=$(managed_windows | head -n 1)
    [ -n "$first_window" ] && break
    running || { note "the program ended before it showed a window"; return 1; }
    [ $SECONDS -ge $end ] && { note "no window of the program after $limit s"; return 1; }
    sleep 0.2
  done
  first_window=$(printf '0x%x' "$first_window")
  while [ $same -lt 4 ]; do
    [ $SECONDS -ge $end ] && { note "the frame of the first window did not settle in $limit s (last: $now)"; return 1; }
    outer=$(outer_window "$first_window")
    now=$(frame_of first "$first_window")
    if [ "$outer" != "$first_window" ] && [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
    sleep 0.25
  done
  wait_idle "$limit" || return 1
  sample_mark settled "$first_window"
  frame_of first "$first_window"
}

# Settled: framed (where a window manager runs), and over four polls in a
# row, a quarter of a second apart, the frame the same and the program idle
# (as wait_idle counts it).
settled_frame() {
  local title=$1 limit=${2:-$window_limit} end last= now same=0 id outer ticks lastTicks quiet ms lastMs
  end=$((SECONDS + limit))
  wait_for_window "$title" "$limit" || { echo "$title|missing"; return 1; }
  lastTicks=$(cpu_ticks); lastMs=$(now_ms)
  while :; do
    id=$(window_id "$title")
    if [ -z "$id" ]; then
      now="$title|missing"
    else
      id=$(printf '0x%x' "$id")
      outer=$(outer_window "$id")
      now=$(frame_of "$title" "$id")
      # The window manager has not framed it yet.
      [ "$outer" = "$id" ] && wm_running && now=unframed
    fi
    quiet=1
    if running; then
      ticks=$(cpu_ticks); ms=$(now_ms)
      [ -n "$ticks" ] && [ -n "$lastTicks" ] && ! quiet_since "$lastTicks" "$ticks" "$lastMs" "$ms" && quiet=0
      lastTicks=$ticks; lastMs=$ms
    fi
    if [ "$now" = "$last" ] && [ "$now" != unframed ] && [ $quiet = 1 ]; then same=$((same + 1)); else same=0; fi
    last=$now
    if [ $same -ge 4 ]; then
      sample_mark settled "$id"
      echo "$now"
      return 0
    fi
    if [ $SECONDS -ge $end ]; then
      note "the frame of '$title' did not settle in $limit s (last: $now)"
      frame "$title"
      return 1
    fi
    sleep 0.25
  done
}

shot() {
  local id
  id=$(window_id "$1")
  [ -z "$id" ] && { note "no window '$1' for a picture"; return 1; }
  import -window "$id" "$2"
}

settled_shot() {
  local title=$1 file=$2 limit=${3:-$window_limit} end
  end=$((SECONDS + limit))
  wait_for_window "$title" "$limit" || return 1
  running && wait_idle "$limit"
  shot "$title" "$file.1.png" || return 1
  while :; do
    sleep 0.25
    shot "$title" "$file.2.png" || return 1
    if cmp -s "$file.1.png" "$file.2.png"; then
      mv "$file.2.png" "$file"
      rm -f "$file.1.png"
      return 0
    fi
    mv "$file.2.png" "$file.1.png"
    if [ $SECONDS -ge $end ]; then note "window '$title' still changing after $limit s"; mv "$file.1.png" "$file"; return 1; fi
  done
}

file_stamp() { stat -c '%s %Y.%y' "$1" 2>/dev/null || echo none; }

wait_for_file() {
  local file=$1 limit=${2:-$window_limit} end last=-1 size
  end=$((SECONDS + limit))
  while :; do
    size=$(stat -c %s "$file" 2>/dev/null || echo 0)
    [ "$size" -gt 0 ] && [ "$size" = "$last" ] && return 0
    last=$size
    if [ $SECONDS -ge $end ]; then note "no file $file after $limit s"; return 1; fi
    sleep 0.25
  done
}

wait_for_change() {
  local file=$1 stamp=$2 limit=${3:-$window_limit} end
  end=$((SECONDS + limit))
  while [ "$(file_stamp "$file")" = "$stamp" ]; do
    if [ $SECONDS -ge $end ]; then note "$file unchanged after $limit s"; return 1; fi
    sleep 0.25
  done
  wait_for_file "$file" "$limit"
}

start_program() {
  "$program" "$@" 2>> "$work/stderr.txt" &
  pid=$!
  wait_for_window 'Vlietkompas - ZRV*' "$start_limit" && wait_idle "$start_limit"
}

open_map_window() {
  key_to 'Vlietkompas - ZRV*' ctrl+k && wait_for_window 'Vivorived [Vivorived.map]' && wait_idle
}

# A file opened through an open dialog: its whole path typed, then Return
# until the dialog has gone. The dialog's name completion may lay its list
# over the name field while the path is typed, or just after; Return there
# only closes the list and keeps the typed name, so Return is pressed again,
# each time after a longer wait for the dialog to go.
open_through_dialog() {
  local dialog=$1 file=$2 wait end
  type_to "$dialog" "$file" || return 1
  for wait in 5 15 30 60 120; do
    [ -z "$(window_id "$dialog")" ] && return 0
    key_to "$dialog" Return || { [ -z "$(window_id "$dialog")" ] && return 0; return 1; }
    end=$((SECONDS + wait))
    while [ -n "$(window_id "$dialog")" ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
  done
  [ -z "$(window_id "$dialog")" ] && return 0
  note "window '$dialog' still open after Return was pressed five times"
  return 1
}

save_through_dialog() {
  local title=$1 keys=$2 dialog=$3 file=$4
  key_to "$title" $keys || return 1
  type_to "$dialog" "$file" && key_to "$dialog" Return && wait_gone "$dialog" && wait_for_file "$file" 120
}

# The frame sampler (main/testsupport/FrameSampler.cpp, $frame_sampler):
# from each window's first map on, every change of the frames, the mapping
# and the window manager's states of the program's windows, a line each in
# $work/samples.txt (read by main/testsupport/FrameSamples.h), with the
# script's marks sorted in by time: "settled ID" where settled_frame or
# settled_first_window found the window's frame settled, "let-go ID" before
# the script itself moves, resizes or maximises it.
start_sampler() {
  local end=$((SECONDS + window_limit))
  [ -x "$frame_sampler" ] || { note "no frame sampler ($frame_sampler)"; return 1; }
  "$frame_sampler" "$(basename "$program")" >> "$work/samples.txt" 2>> "$work/sampler.txt" &
  sampler_pid=$!
  until grep -q ' ready$' "$work/samples.txt" 2>/dev/null; do
    kill -0 "$sampler_pid" 2>/dev/null || { note "the frame sampler ended: $(cat "$work/sampler.txt")"; sampler_pid=; return 1; }
    [ $SECONDS -ge $end ] && { note "the frame sampler was not ready in $window_limit s"; return 1; }
    sleep 0.05
  done
}

sample_mark() {
  [ -n "$sampler_pid" ] || return 0
  local t=${EPOCHREALTIME/[.,]/}
  echo "$((t / 1000)).$((t / 100 % 10)) mark $*" >> "$work/samples.txt"
}

stop_sampler() {
  [ -n "$sampler_pid" ] || return 0
  kill -TERM "$sampler_pid" 2>/dev/null
  wait "$sampler_pid"
  sampler_pid=
}

# The window manager held stopped (SIGSTOP), as one too busy to answer: its
# own process, found by its name among the processes it started from
# (xfwm4 runs under dbus-run-session), and seen stopped before the step
# returns. A window manager that cannot be found or stopped fails the step:
# a test that holds it up tests nothing otherwise.
process_state() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1; }

window_manager_process() {
  local queue=$wm_pid p
  while [ -n "$queue" ]; do
    p=${queue%% *}
    [ "$p" = "$queue" ] && queue= || queue=${queue#* }
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = "$wm_name" ] && { echo "$p"; return 0; }
    queue="$queue $(pgrep -P "$p" | tr '\n' ' ')"
    queue=$(echo $queue)
  done
  return 1
}

hold_window_manager() {
  local end=$((SECONDS + 10))
  wm_held=$(window_manager_process) || { note "no process of the window manager $wm_name to hold"; wm_held=; return 1; }
  kill -STOP "$wm_held" || { note "the window manager $wm_name ($wm_held) could not be stopped"; wm_held=; return 1; }
  until [ "$(process_state "$wm_held")" = T ]; do
    if [ $SECONDS -ge $end ]; then note "the window manager $wm_name ($wm_held) was not seen stopped"; return 1; fi
    sleep 0.01
  done
}

release_window_manager() {
  [ -n "$wm_held" ] && kill -CONT "$wm_held"
  wm_held=
}

# The window manager held while the program works, and until it has gone
# idle for three seconds.
busy_window_manager() {
  local failed=0
  hold_window_manager || { release_window_manager; return 1; }
  wait_idle && wait_idle && wait_idle || failed=1
  release_window_manager
  return $failed
}

# The program started (as start_program) with the window manager held from
# its first window until it has gone idle three times: it shows its windows
# to a window manager that answers only once they are all asked for.
start_program_held() {
  local end=$((SECONDS + start_limit))
  "$program" "$@" 2>> "$work/stderr.txt" &
  pid=$!
  until [ -n "$(xdotool search --pid "$pid" 2>/dev/null)" ]; do
    running || { note "the program ended before it made a window"; return 1; }
    [ $SECONDS -ge $end ] && { note "no window of the program after $start_limit s"; return 1; }
    sleep 0.01
  done
  busy_window_manager
}

stop_program() {
  local end
  [ -z "$pid" ] && return 0
  kill -TERM "$pid" 2>/dev/null
  end=$((SECONDS + 60))
  while running && [ $SECONDS -lt $end ]; do sleep 0.2; done
  if running; then kill -KILL "$pid"; echo killed >> "$work/exit.txt"; note "the program did not end on SIGTERM"; fi
  wait "$pid"
  echo $? >> "$work/exit.txt"
  pid=
}
)VKSH";

} // namespace testsupport
