#!/usr/bin/env bash
# CPU share of the full-screen saver with nine characters per monitor on
# private Xvfb screens at 24 bits, one server per run:
#   bench/monitors-cpu.sh [build-folder]      (default: build)
#   - one 1920x1080 monitor, the reference;
#   - two 1920x1080 monitors side by side (3840x1080, xrandr --setmonitor):
#     target at most twice the reference;
#   - one 3840x2160 monitor of 27 inches (163 pixels per inch), where the
#     characters are drawn at scale 2: target at most 1.5 times it.
# LUMO_BENCH_SECONDS changes the 20-second span. CPU is user + system time
# (/proc/<pid>/stat) over the wall time, as a share of one core, for the
# saver and for the X server.
set -euo pipefail
source "$(dirname "$0")/../tools/lib/private-xvfb.sh"
source "$(dirname "$0")/../tools/lib/process-times.sh"
cd "$(dirname "$0")/.."
build="${1:-build}"
saver="$build/lumo-saver"
warmup=2
seconds=${LUMO_BENCH_SECONDS:-20}
[ -x "$saver" ] || { echo "no $saver; build it first" >&2; exit 1; }

clock_ticks=$(getconf CLK_TCK)
share() {  # ticks nanoseconds
  awk -v t="$1" -v hz="$clock_ticks" -v ns="$2" 'BEGIN { printf "%.2f", 100 * (t / hz) / (ns / 1e9) }'
}

# run LABEL WIDTH HEIGHT [--setmonitor arguments...]: the saver on a new
# server of that size with those monitors; prints one line and leaves the
# saver's share of one core in last_cpu.
run() {
  local label="$1" width="$2" height="$3"
  shift 3
  make_scratch_folder
  start_private_xvfb "$width" "$height" "$workdir"
  local monitor
  for monitor in "$@"; do
    # shellcheck disable=SC2086  # NAME GEOMETRY OUTPUT, as xrandr takes them
    xrandr --setmonitor $monitor >/dev/null
  done
  tools/paint-desktop.sh "$width" "$height"
  lumo_settings_with_count "$workdir" 9
  "$saver" /s &
  saver_pid=$!
  sleep "$warmup"
  local saver_before server_before start saver_after server_after end
  saver_before=$(cpu_ticks "$saver_pid")
  server_before=$(cpu_ticks "$xvfb_pid")
  start=$(date +%s%N)
  sleep "$seconds"
  saver_after=$(cpu_ticks "$saver_pid")
  server_after=$(cpu_ticks "$xvfb_pid")
  end=$(date +%s%N)
  last_cpu=$(share $(( saver_after - saver_before )) $(( end - start )))
  printf '%-40s saver %5.2f %%  X server %5.2f %%\n' "$label" "$last_cpu" \
    "$(share $(( server_after - server_before )) $(( end - start )))"
  xdotool key space
  wait "$saver_pid" || echo "  the saver ended with exit code $?" >&2
  saver_pid=""
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  remove_scratch_folder
}

echo "nine characters a monitor, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run "one 1920x1080 monitor" 1920 1080
one=$last_cpu
run "two 1920x1080 monitors (3840x1080)" 3840 1080 \
  "LEFT 1920/508x1080/286+0+0 screen" "RIGHT 1920/508x1080/286+1920+0 none"
two=$last_cpu
run "3840x2160, 163 ppi: scale 2" 3840 2160 "UHD 3840/597x2160/336+0+0 screen"
uhd=$last_cpu
awk -v one="$one" -v two="$two" -v uhd="$uhd" 'BEGIN {
  if (one <= 0) exit
  printf "two monitors against one: %.2f (target at most 2)\n", two / one
  printf "4K at scale 2 against 1080p: %.2f (target at most 1.5)\n", uhd / one
}'
