#pragma once
// The one way a test starts a virtual X server and, in it, a window manager:
// runUnderVirtualDisplay runs a bash script under xvfb-run, with the shell
// functions below defined first. Its limit is cut to what is left of CTest's
// limit for the whole test program (VK_TEST_LIMIT_SECONDS, given to every
// test program by vk_add_tests), so that a hung script fails its own test
// and never takes the results of the others with it; the step limits inside
// a script (the shell functions' own) lie within the script's.
//
// Shell functions (they write to "$work/log.txt", so a script sets $work):
//
//   note TEXT...              a line in $work/log.txt: a failed step
//   start_window_manager [WM] the window manager WM, once it manages
//                             windows: twm (the default, with the X server's
//                             own font) once it has made its own windows;
//                             the EWMH window managers of users' desktops
//                             once they answer as one (wmctrl -m): openbox,
//                             metacity (GNOME's family) and xfwm4 (Xfce's,
//                             on a session bus of its own).
//                             Its output goes to $work/wm.txt and is quoted
//                             where it did not start. Sets $wm_pid (the
//                             process started, which for xfwm4 is the
//                             session bus's) and $wm_name. Nothing
//                             where twm is not installed.
//   wm_running                the window manager started and still runs
//
// Header-only: the test main links Qt Core alone.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>

namespace testsupport {

// When the test program started (its static objects are made before main).
inline const std::chrono::steady_clock::time_point kTestProgramStart = std::chrono::steady_clock::now();

// Seconds left of CTest's limit for this test program, less half a minute
// for what a test does after its script.
inline int secondsLeftOfTestLimit()
{
#ifdef VK_TEST_LIMIT_SECONDS
    const auto used = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - kTestProgramStart);
    return int(VK_TEST_LIMIT_SECONDS - used.count() - 30);
#else
    return 24 * 3600;
#endif
}

inline constexpr char kDisplayFunctions[] = R"VKSH(
note() { echo "$*" >> "$work/log.txt"; }

wm_running() { [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null; }

start_window_manager() {
  local wm=${1:-twm} end before
  command -v "$wm" >/dev/null || { [ "$wm" = twm ] && return 0; note "no window manager $wm"; return 1; }
  case $wm in
    twm)
      printf 'TitleFont "fixed"\nResizeFont "fixed"\nMenuFont "fixed"\nIconFont "fixed"\nIconManagerFont "fixed"\nRandomPlacement\n' >> "$work/twmrc"
      # twm takes over the root first and then makes its own windows.
      before=$(xwininfo -root -children | grep -c '^ *0x')
      wm_ready() { [ "$(xwininfo -root -children | grep -c '^ *0x')" -gt "$before" ]; }
      twm -f "$work/twmrc" >"$work/wm.txt" 2>&1 &
      ;;
    openbox)
      wm_ready() { wmctrl -m >/dev/null 2>&1; }
      openbox --sm-disable >"$work/wm.txt" 2>&1 &
      ;;
    metacity)
      wm_ready() { wmctrl -m >/dev/null 2>&1; }
      metacity --sm-disable --no-composite >"$work/wm.txt" 2>&1 &
      ;;
    xfwm4)
      # xfwm4 reads its settings over a session bus of its own.
      command -v dbus-run-session >/dev/null || { note "no dbus-run-session for xfwm4"; return 1; }
      wm_ready() { wmctrl -m >/dev/null 2>&1; }
      dbus-run-session -- xfwm4 --compositor=off >"$work/wm.txt" 2>&1 &
      ;;
    *) note "unknown window manager $wm"; return 1 ;;
  esac
  wm_pid=$!
  wm_name=$wm
  end=$((SECONDS + ${window_limit:-60}))
  until wm_ready; do
    kill -0 "$wm_pid" 2>/dev/null || { note "the window manager $wm did not start: $(tail -c 500 "$work/wm.txt")"; wm_pid=; return 1; }
    if [ $SECONDS -ge $end ]; then note "the window manager $wm was not ready in ${window_limit:-60} s: $(tail -c 500 "$work/wm.txt")"; return 1; fi
    sleep 0.1
  done
}
)VKSH";

// The environment of a run of this test program of its own under the
// virtual X server: the X platform, and the marker variable set that its
// tests look for to know they run there.
inline QProcessEnvironment environmentUnderVirtualDisplay(const char* marker)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The X keyboard library reads a string in a way the sanitizer's strict
    // string checks report; that check is not about this program.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
    return env;
}

struct DisplayRun {
    bool ended = false; // the script ended by itself within its limit
    int exitCode = -1;
    QString error;  // why it did not run or end
    QString output; // its output and error output (where asked for)
};

// Runs `bash -c SCRIPT start ARGS...` (kDisplayFunctions, then SCRIPT) under a
// virtual X server of one screen ("1280x1024"), in the environment given.
// The script, its X server and what it started are ended after limitSeconds
// (at most what is left of the test program's limit), KILLed ten seconds
// later.
inline DisplayRun runUnderVirtualDisplay(const QString& script, const QStringList& args, const QProcessEnvironment& env,
                                         const QString& screen, int limitSeconds, bool captureOutput = false)
{
    DisplayRun out;
    const int limit = std::min(limitSeconds, secondsLeftOfTestLimit());
    if (limit < 10) {
        out.error = QStringLiteral("no time left of the test program's limit for a script");
        return out;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) {
        out.error = QStringLiteral("xvfb-run is not installed");
        return out;
    }
    QProcess run;
    run.setProcessEnvironment(env);
    if (captureOutput) run.setProcessChannelMode(QProcess::MergedChannels);
    // Test programs that run side by side look for a free display from
    // numbers of their own, so two X servers never race for one.
    const QString display = QString::number(100 + QCoreApplication::applicationPid() % 800 * 10);
    // -noreset: the script's X tools come and go before the window manager
    // and the program connect; the server stays as it is between them
    // instead of resetting whenever its last client leaves.
    run.start(QStringLiteral("timeout"),
              QStringList{"-k", "10", QString::number(limit), xvfb, "-a", "-n", display, "-s", "-screen 0 " + screen + "x24 -noreset",
                          "bash", "-c", QString::fromLatin1(kDisplayFunctions) + script, "start"}
                  + args);
    if (!run.waitForFinished((limit + 30) * 1000)) {
        run.kill();
        run.waitForFinished(10000);
    }
    if (captureOutput) out.output = QString::fromLocal8Bit(run.readAll());
    out.exitCode = run.exitCode();
    if (run.exitStatus() != QProcess::NormalExit)
        out.error = QStringLiteral("the script did not end");
    else if (out.exitCode == 124 || out.exitCode == 137)
        out.error = QStringLiteral("the script was ended after %1 s").arg(limit);
    else
        out.ended = true;
    return out;
}

} // namespace testsupport
