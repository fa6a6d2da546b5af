#!/usr/bin/env bash
# Test of cmake/CompilerChecks.cmake: the work-around for the optimiser's
# float round-trip fault must follow the flags a tree is really built with,
# however they are given: a build type, CXXFLAGS with no build type or
# "None" (as distributions package), -Ofast, and every configuration of a
# multi-configuration generator. Whether this compiler has the fault is
# asked of the probe itself at -O2; a compiler without it must never get the
# flag. $1: the folder for the probe trees.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
work="${1:-$(mktemp -d)}"
rm -rf "$work" && mkdir -p "$work"
cxx="${CXX:-g++}"
# Exit 77: skipped (CTest's SKIP_RETURN_CODE), for a compiler that is not GCC.
command -v "$cxx" >/dev/null || { echo "SKIP: no C++ compiler $cxx"; exit 77; }
"$cxx" -dM -E -x c++ /dev/null | grep -q '__clang__' && { echo "SKIP: not GCC"; exit 77; }

"$cxx" -O2 -ffp-contract=off -o "$work/roundtrip" "$here/FloatRoundTrip.cpp" || { echo "the probe does not compile"; exit 1; }
if "$work/roundtrip"; then faulty=0; else faulty=1; fi
echo "the compiler at -O2 $( [ $faulty = 1 ] && echo drops || echo keeps) the round trip"

failures=0
# configure NAME EXPECT-FLAG CONFIG [cmake args...] (CXXFLAGS from the environment)
check() {
  local name="$1" expect="$2" config="$3"; shift 3
  local tree="$work/$name"
  if ! cmake -S "$here/probe" -B "$tree" "$@" >"$tree.log" 2>&1; then
    echo "FAIL $name: configure failed"; cat "$tree.log"; failures=$((failures + 1)); return
  fi
  local options
  options="$(cat "$tree/compile-options-$config.txt" 2>/dev/null || echo missing)"
  local got=0
  case "$options" in *-fno-tree-slp-vectorize*) got=1 ;; esac
  if [ "$got" != "$expect" ]; then
    echo "FAIL $name: expected the work-around $( [ "$expect" = 1 ] && echo on || echo off), options: $options"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
CXXFLAGS= check release "$faulty" Release "${gen[@]}" -DCMAKE_BUILD_TYPE=Release
CXXFLAGS=-O2 check cxxflags-no-build-type "$faulty" "" "${gen[@]}"
CXXFLAGS=-O2 check cxxflags-build-type-none "$faulty" None "${gen[@]}" -DCMAKE_BUILD_TYPE=None
CXXFLAGS= check ofast "$faulty" "" "${gen[@]}" -DCMAKE_CXX_FLAGS=-Ofast
CXXFLAGS= check debug 0 Debug "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug
CXXFLAGS=-O0 check no-optimisation 0 "" "${gen[@]}"
if command -v ninja >/dev/null; then
  CXXFLAGS= check multi-config-release "$faulty" Release -G "Ninja Multi-Config"
  # The same tree: its Debug configuration must stay without the flag.
  options="$(cat "$work/multi-config-release/compile-options-Debug.txt" 2>/dev/null || echo missing)"
  case "$options" in
    *-fno-tree-slp-vectorize*) echo "FAIL multi-config-debug: the flag reached Debug: $options"; failures=$((failures + 1)) ;;
    missing) echo "FAIL multi-config-debug: no options written"; failures=$((failures + 1)) ;;
    *) echo "ok   multi-config-debug" ;;
  esac
fi
# A second configure of a tree takes the cached answer and keeps the flag.
CXXFLAGS= check release "$faulty" Release "${gen[@]}" -DCMAKE_BUILD_TYPE=Release
# Changed flags in the same tree are checked again.
CXXFLAGS= check release "0" Release "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O0
[ "$failures" = 0 ] && echo "all compiler-check cases passed" && exit 0
exit 1
