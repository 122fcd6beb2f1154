#!/usr/bin/env bash
# The full-screen saver with nine characters at the same size on both of
# its window systems, one after the other:
#   bench/wayland-vs-x11.sh [build-folder]      (default: build; needs root)
# - X: a private Xvfb at 24 bits, the desktop painted on its root window;
# - Wayland: Debian's sway headless (pixman rendering) with one output of
#   the same size, the same desktop picture shown by swaybg.
# For each: the saver's CPU (user + system time over the wall time, as a
# share of one core), its wake-ups per second (voluntary context switches,
# /proc/<pid>/status) and the server's or compositor's CPU over the span;
# then the ratio of the saver's CPU on Wayland to that on X (target: at
# most 1.5). LUMO_BENCH_SECONDS (20) and LUMO_BENCH_SIZE (1920x1080)
# change the span and the size.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
saver="$(realpath "$build/lumo-saver")"
size="${LUMO_BENCH_SIZE:-1920x1080}"
width="${size%x*}"
height="${size#*x}"
seconds="${LUMO_BENCH_SECONDS:-20}"
warmup=2
[ -x "$saver" ] || { echo "no $saver; build it first" >&2; exit 1; }

source tools/lib/headless-sway.sh
source tools/lib/process-times.sh
sway_require
sway_session_begin
picture="$wl_work/desktop.png"
DISPLAY= tools/paint-desktop.sh "$width" "$height" "$picture"

export XDG_CONFIG_HOME="$wl_work/config"
mkdir -p "$XDG_CONFIG_HOME/lumo-saver"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n"LumoCount"=dword:00000009\n' \
  >"$XDG_CONFIG_HOME/lumo-saver/user.reg"

clock_ticks=$(getconf CLK_TCK)
# Fields 14 and 15 of /proc/<pid>/stat, after the command name in brackets.
wakeups() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$1/status"; }

# measure LABEL SAVER SERVER: one line; the saver's share in last_cpu.
measure() {
  local label="$1" saver_pid="$2" server_pid="$3"
  sleep "$warmup"
  local saver_before server_before wake_before start saver_after server_after wake_after end
  saver_before=$(cpu_ticks "$saver_pid"); server_before=$(cpu_ticks "$server_pid")
  wake_before=$(wakeups "$saver_pid"); start=$(date +%s%N)
  sleep "$seconds"
  saver_after=$(cpu_ticks "$saver_pid"); server_after=$(cpu_ticks "$server_pid")
  wake_after=$(wakeups "$saver_pid"); end=$(date +%s%N)
  local peak_kb
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$saver_pid/status")
  last_cpu=$(awk -v t=$((saver_after - saver_before)) -v hz="$clock_ticks" -v ns=$((end - start)) \
    'BEGIN { printf "%.3f", 100 * (t / hz) / (ns / 1e9) }')
  awk -v label="$label" -v saver=$((saver_after - saver_before)) -v server=$((server_after - server_before)) \
    -v wakes=$((wake_after - wake_before)) -v hz="$clock_ticks" -v ns=$((end - start)) -v kb="$peak_kb" 'BEGIN {
      s = ns / 1e9
      printf "%-9s saver %5.2f %%  %5.1f wake-ups/s  server %5.2f %%  peak %5.1f MB  (%.1f s)\n",
             label, 100 * (saver / hz) / s, wakes / s, 100 * (server / hz) / s, kb / 1024, s
    }'
}

echo "full-screen saver, nine characters, ${width}x${height}"

# X: a private Xvfb, as the other benchmarks use.
Xvfb :97 -screen 0 "${width}x${height}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wl_track "$xvfb_pid"
export DISPLAY=:97
wait_until 10 "Xvfb did not start" xdpyinfo >/dev/null 2>&1
tools/paint-desktop.sh "$width" "$height"
(unset WAYLAND_DISPLAY; exec "$saver" --x11) &
x11_pid=$!
wl_track "$x11_pid"
measure X11 "$x11_pid" "$xvfb_pid"
x11_cpu="$last_cpu"
kill "$x11_pid"
unset DISPLAY

# Wayland: sway headless, one output of the same size.
sway_start bench 1 "${width}x${height}"
sway_show_desktop "$picture"
"$saver" --wayland &
wayland_pid=$!
wl_track "$wayland_pid"
measure Wayland "$wayland_pid" "${sway_pid_of[bench]}"
kill "$wayland_pid"

awk -v w="$last_cpu" -v x="$x11_cpu" 'BEGIN {
  if (x > 0) printf "Wayland / X11 CPU: %.2f (target at most 1.5)\n", w / x
}'
