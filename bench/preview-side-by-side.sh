#!/usr/bin/env bash
# The preview's CPU beside the floor of any X client on the same timer, all
# running at once on one private 1920x1080 Xvfb, so that they share the
# machine's state and their ratios hold while the absolute figures move
# with it (a quiet virtual machine clocks and sleeps differently from a
# busy one):
#   bench/preview-side-by-side.sh [build-folder] [other-lumo-saver]
# Runs for 20 seconds (LUMO_BENCH_SECONDS), after two of warm-up:
#   - tick_floor, which wakes every 32 ms, reads its connection and draws
#     nothing;
#   - the built saver's preview into a 152x112 host window;
#   - when given, another saver binary's preview (an earlier build, say)
#     into a window of its own of the same size.
# CPU is the scheduler's run time of each (/proc/<pid>/schedstat, in
# nanoseconds) over the wall time, as a share of one core.
set -euo pipefail
source "$(dirname "$0")/../tools/lib/private-xvfb.sh"
source "$(dirname "$0")/../tools/lib/process-times.sh"
cd "$(dirname "$0")/.."
build="${1:-build}"
other="${2:-}"
saver="$build/lumo-saver"
seconds=${LUMO_BENCH_SECONDS:-20}
[ -x "$saver" ] || { echo "no $saver; build it first" >&2; exit 1; }
[ -z "$other" ] || [ -x "$other" ] || { echo "no $other" >&2; exit 1; }

make_scratch_folder
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; remove_scratch_folder' EXIT

start_private_xvfb 1920 1080 "$workdir"
tools/paint-desktop.sh 1920 1080
lumo_settings_with_count "$workdir" 9
cc -O2 -o "$workdir/preview_host" bench/preview_host.c -lX11
cc -O2 -o "$workdir/tick_floor" bench/tick_floor.c -lX11

# start_preview SAVER: a 152x112 host window and SAVER's preview in it; the
# preview's process id goes in started.
start_preview() {
  local host_file="$workdir/host.${#pids[@]}"
  "$workdir/preview_host" 152 112 >"$host_file" &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$host_file" ] && break
    sleep 0.05
  done
  "$1" /p "$(head -n 1 "$host_file")" &
  started=$!
  pids+=("$started")
}

labels=("tick_floor (nothing drawn)")
"$workdir/tick_floor" &
measured=($!)
pids+=("${measured[0]}")
start_preview "$saver"
labels+=("preview of $saver")
measured+=("$started")
if [ -n "$other" ]; then
  start_preview "$other"
  labels+=("preview of $other")
  measured+=("$started")
fi

sleep 2
before=()
for pid in "${measured[@]}"; do before+=("$(run_ns "$pid")"); done
start=$(date +%s%N)
sleep "$seconds"
end=$(date +%s%N)
echo "Xvfb 1920x1080 at 24 bits, nine characters, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
shares=()
for i in "${!measured[@]}"; do
  used=$(( $(run_ns "${measured[$i]}") - before[i] ))
  share=$(awk -v used="$used" -v ns=$(( end - start )) 'BEGIN { printf "%.3f", 100 * used / ns }')
  shares+=("$share")
  printf '%-48s %6s %% of one core\n' "${labels[$i]}" "$share"
done
awk -v floor="${shares[0]}" -v preview="${shares[1]}" 'BEGIN {
  printf "the preview above the floor: %.3f %%\n", preview - floor
}'
if [ -n "$other" ]; then
  awk -v this="${shares[1]}" -v that="${shares[2]}" 'BEGIN {
    if (that > 0) printf "this build against the other: %.2f\n", this / that
  }'
fi
