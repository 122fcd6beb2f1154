#!/usr/bin/env bash
# CPU share and peak memory of the running full-screen saver with nine
# characters on a private 1920x1080 Xvfb at 24 bits, over 20 seconds:
#   bench/saver-cpu-mem.sh [build-folder]      (default: build)
# LUMO_BENCH_SECONDS changes the 20-second span.
# CPU is the saver's user + system time (/proc/<pid>/stat) over the wall
# time, as a share of one core; memory is its peak resident set (VmHWM in
# /proc/<pid>/status). Targets: under 3 % of one core, under 40 MB.
set -euo pipefail
source "$(dirname "$0")/../tools/lib/private-xvfb.sh"
cd "$(dirname "$0")/.."
build="${1:-build}"
saver="$build/lumo-saver"
width=1920
height=1080
warmup=2
seconds=${LUMO_BENCH_SECONDS:-20}
[ -x "$saver" ] || { echo "no $saver; build it first" >&2; exit 1; }

start_saver_on_private_desktop "$saver" "$width" "$height"
sleep "$warmup"

# Fields 14 and 15 of /proc/<pid>/stat, after the command name in brackets.
cpu_ticks() { sed 's/^.*) //' "/proc/$saver_pid/stat" | awk '{ print $12 + $13 }'; }
clock_ticks=$(getconf CLK_TCK)
ticks_before=$(cpu_ticks)
start=$(date +%s%N)
sleep "$seconds"
ticks_after=$(cpu_ticks)
end=$(date +%s%N)
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$saver_pid/status")

xdotool key space
for _ in $(seq 50); do
  kill -0 "$saver_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$saver_pid" || status=$?
saver_pid=""

awk -v ticks=$(( ticks_after - ticks_before )) -v hz="$clock_ticks" -v ns=$(( end - start )) -v kb="$peak_kb" \
  -v w="$width" -v h="$height" -v exitcode="$status" 'BEGIN {
    cpu = 100 * (ticks / hz) / (ns / 1e9)
    printf "full-screen saver, nine characters, %dx%d at 24 bits, %.1f s\n", w, h, ns / 1e9
    printf "CPU: %.2f %% of one core (target under 3 %%)\n", cpu
    printf "peak memory (VmHWM): %.1f MB (target under 40 MB)\n", kb / 1024
    printf "exit code after a key press: %d\n", exitcode
  }'
