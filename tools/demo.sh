#!/usr/bin/env bash
# Shows the saver without a display of your own: starts a private Xvfb
# (1280x720, 24 bits), paints a desktop-like picture on its root window, runs
# the full-screen saver there with nine characters for about ten seconds,
# records the screen every ~100 ms and writes an animated GIF of it:
#   build/lumo-demo.gif (and build/lumo-demo.png, one frame of it)
# The character count is set for this run only, in a settings file of its
# own; your own settings are not touched.
set -euo pipefail
source "$(dirname "$0")/lib/private-xvfb.sh"
cd "$(dirname "$0")/.."
width=1280
height=720
seconds="${LUMO_DEMO_SECONDS:-10}"
saver=build/lumo-saver
gif=build/lumo-demo.gif
still=build/lumo-demo.png

if [ ! -x "$saver" ]; then
  # shellcheck source=tools/lib/cmake-configure.sh
  . tools/lib/cmake-configure.sh
  cmake_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target lumo-saver
fi

start_saver_on_private_desktop "$saver" "$width" "$height"

mkdir "$workdir/frames"
start=$(date +%s%N)
frame=0
while :; do
  now=$(date +%s%N)
  [ $(( now - start )) -lt $(( seconds * 1000000000 )) ] || break
  if ! kill -0 "$saver_pid" 2>/dev/null; then
    echo "The saver ended early." >&2
    exit 1
  fi
  import -silent -window root "$workdir/frames/$(printf '%05d' "$frame").miff"
  frame=$(( frame + 1 ))
  # Keep to one frame every 100 ms as well as the capture allows.
  next=$(( start + frame * 100000000 ))
  now=$(date +%s%N)
  if [ "$now" -lt "$next" ]; then sleep "0.$(printf '%09d' $(( next - now )))"; fi
done

# Any key ends the saver.
xdotool key space
status=0
for _ in $(seq 50); do
  kill -0 "$saver_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$saver_pid" 2>/dev/null; then
  echo "The saver did not end on a key press." >&2
  exit 1
fi
wait "$saver_pid" || status=$?
saver_pid=""
echo "The saver ended with exit code $status after a key press."

# Half size keeps the GIF small; a 10 cs delay matches the capture rate.
convert -delay 10 -loop 0 "$workdir"/frames/*.miff -resize 50% -fuzz 1% -layers Optimize "$gif"
middle=$(find "$workdir/frames" -name '*.miff' | sort | sed -n "$(( frame * 3 / 4 + 1 ))p")
convert "$middle" "$still"
echo "Recorded $frame frames over ${seconds} s: $(pwd)/$gif"
echo "One frame of it: $(pwd)/$still"
exit "$status"
