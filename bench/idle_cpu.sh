#!/usr/bin/env bash
# CPU time of a window-layer program that shows a full-screen window and
# runs a 32 ms timer with nothing to paint: between ticks it must sleep in
# poll(), so it should use well under 1% of a core. Uses the test program of
# a normal build (cmake --build build), on a private Xvfb.
#   bench/idle_cpu.sh [build-folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
seconds="${2:-5}"
program="$build/tests/x11/lumo_x11_test_program"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }

numberFile=$(mktemp)
Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp 5>"$numberFile" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$numberFile" ] && break; sleep 0.05; done
number=$(head -n1 "$numberFile")
rm -f "$numberFile"
DISPLAY=":$number" "$program" fullscreen > /dev/null &
saver=$!
trap 'kill $saver 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$saver/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
used=$((after - before))
awk -v used="$used" -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle saver: %.3f s CPU in %d s (%.2f%% of a core)\n", used / hz, s, 100 * used / hz / s }'
