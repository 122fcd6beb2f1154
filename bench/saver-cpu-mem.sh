#!/usr/bin/env bash
# CPU share, wake-ups and peak memory of the running saver with nine
# characters, on a private 1920x1080 Xvfb at 24 bits:
#   bench/saver-cpu-mem.sh [build-folder]      (default: build)
# Runs of 20 seconds each, one after the other on the same server:
#   - the full-screen saver, with the time it takes to end after a key;
#   - the same binary with LUMO_BENCH_REDRAW_ALL=1, which erases, redraws
#     and repaints every box on every tick, for the ratio of the two;
#   - the program as a screen-saver daemon's hack (--root, drawing into a
#     window the size of the screen), with the time it takes to end on SIGTERM;
#   - the preview into a 152x112 and into a 566x318 host window;
#   - xpenguins with nine penguins (tools/packages.txt brings it), the
#     lightest program of its kind, for the total of the program's and the
#     server's CPU against the full-screen saver's.
# LUMO_BENCH_SECONDS changes the 20-second span.
# CPU is the scheduler's run time (/proc/<pid>/schedstat, nanoseconds) over
# the wall time, as a share of one core, for the program and for the X
# server; wake-ups are the program's context switches, voluntary and not
# (/proc/<pid>/status), per second; memory is its peak resident set (VmHWM).
set -euo pipefail
source "$(dirname "$0")/../tools/lib/private-xvfb.sh"
source "$(dirname "$0")/../tools/lib/process-times.sh"
cd "$(dirname "$0")/.."
build="${1:-build}"
saver="$build/lumo-saver"
width=1920
height=1080
warmup=2
seconds=${LUMO_BENCH_SECONDS:-20}
[ -x "$saver" ] || { echo "no $saver; build it first" >&2; exit 1; }

make_scratch_folder
host_pid=""
stop_host() {
  [ -z "$host_pid" ] || kill "$host_pid" 2>/dev/null || true
  host_pid=""
}
trap 'stop_host; remove_scratch_folder' EXIT

start_private_xvfb "$width" "$height" "$workdir"
tools/paint-desktop.sh "$width" "$height"
lumo_settings_with_count "$workdir" 9
cc -O2 -o "$workdir/preview_host" bench/preview_host.c -lX11

switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n }' "/proc/$1/status"; }

# measure LABEL: waits out the warm-up, then reads the saver's and the
# server's CPU and the saver's wake-ups over the span and its peak memory;
# prints one line and leaves the saver's share of one core in last_cpu,
# the sum of both shares in last_total and the wake-ups in last_wakeups.
measure() {
  local label="$1"
  sleep "$warmup"
  local saver_before server_before switches_before start saver_after server_after switches_after end peak_kb
  saver_before=$(run_ns "$saver_pid")
  server_before=$(run_ns "$xvfb_pid")
  switches_before=$(switches "$saver_pid")
  start=$(date +%s%N)
  sleep "$seconds"
  saver_after=$(run_ns "$saver_pid")
  server_after=$(run_ns "$xvfb_pid")
  switches_after=$(switches "$saver_pid")
  end=$(date +%s%N)
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$saver_pid/status")
  read -r last_cpu last_total last_wakeups < <(awk -v saver=$(( saver_after - saver_before )) \
    -v server=$(( server_after - server_before )) -v woken=$(( switches_after - switches_before )) \
    -v ns=$(( end - start )) 'BEGIN {
      printf "%.3f %.3f %.1f\n", 100 * saver / ns, 100 * (saver + server) / ns, woken / (ns / 1e9)
    }')
  awk -v label="$label" -v saver=$(( saver_after - saver_before )) -v server=$(( server_after - server_before )) \
    -v ns=$(( end - start )) -v kb="$peak_kb" -v woken="$last_wakeups" 'BEGIN {
      printf "%-34s saver %5.2f %%  X server %5.2f %%  %5.1f wake-ups/s  peak %5.1f MB  (%.1f s)\n",
             label, 100 * saver / ns, 100 * server / ns, woken, kb / 1024, ns / 1e9
    }'
}

# The full-screen saver ends on a key, with exit code 0; key_end_ms is
# the time from the key to the end of the process (xdotool's start included).
end_full_screen() {
  local status=0 key_start key_end
  key_start=$(date +%s%N)
  xdotool key space
  wait "$saver_pid" || status=$?
  key_end=$(date +%s%N)
  saver_pid=""
  key_end_ms=$(awk -v ns=$(( key_end - key_start )) 'BEGIN { printf "%.1f", ns / 1e6 }')
  [ "$status" = 0 ] || echo "  the saver ended with exit code $status" >&2
}

# A preview ends with its host window.
end_preview() {
  stop_host
  local status=0
  wait "$saver_pid" || status=$?
  saver_pid=""
  [ "$status" = 0 ] || echo "  the preview ended with exit code $status" >&2
}

echo "nine characters, Xvfb ${width}x${height} at 24 bits, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

"$saver" /s &
saver_pid=$!
measure "full screen"
skipping_cpu=$last_cpu
saver_total=$last_total
end_full_screen
echo "  ended ${key_end_ms} ms after a key"

LUMO_BENCH_REDRAW_ALL=1 "$saver" /s &
saver_pid=$!
measure "full screen, every box redrawn"
redraw_all_cpu=$last_cpu
end_full_screen

# The hack's picture comes from xscreensaver's image helper when one is
# installed (colour bars with the helper's defaults), in a home of its own.
mkdir -p "$workdir/home"
HOME="$workdir/home" "$saver" --root &
saver_pid=$!
measure "hack mode (--root)"
stop_start=$(date +%s%N)
kill -TERM "$saver_pid"
status=0
wait "$saver_pid" || status=$?
stop_end=$(date +%s%N)
saver_pid=""
awk -v ns=$(( stop_end - stop_start )) -v code="$status" 'BEGIN {
  printf "  ended with status %d (143: by the SIGTERM, as a hack ends) %.1f ms after SIGTERM (target under 100 ms)\n", code, ns / 1e6
}'

for size in 152x112 566x318; do
  "$workdir/preview_host" "${size%x*}" "${size#*x}" >"$workdir/host" &
  host_pid=$!
  for _ in $(seq 100); do
    [ -s "$workdir/host" ] && break
    sleep 0.05
  done
  "$saver" /p "$(head -n 1 "$workdir/host")" &
  saver_pid=$!
  measure "preview into $size"
  end_preview
done

penguins_total=""
if command -v xpenguins >/dev/null; then
  xpenguins -n 9 -q &
  saver_pid=$!
  measure "xpenguins -n 9"
  penguins_total=$last_total
  kill "$saver_pid"
  wait "$saver_pid" 2>/dev/null || true
  saver_pid=""
fi

[ -z "$penguins_total" ] || awk -v saver="$saver_total" -v penguins="$penguins_total" 'BEGIN {
  printf "full screen and its X server share: %.3f %% against xpenguins and its share: %.3f %% (target below)\n",
         saver, penguins
}'
awk -v on="$skipping_cpu" -v off="$redraw_all_cpu" 'BEGIN {
  if (off > 0) printf "full screen against every box redrawn: %.2f (target at most 0.5)\n", on / off
}'
echo "targets: full screen under 1.5 %, preview under 0.5 % (152x112) and 1 % (566x318), peak under 40 MB,"
echo "         at most 17 wake-ups/s full screen, in preview and as a hack"
