#!/usr/bin/env bash
# harness_test.sh TEST-WINDOW TEST-POINTER SOURCE-FOLDER: what the Wayland
# tests of the program stand on, shown to work on Debian's headless sway:
# - two outputs of the asked size, each showing the desktop picture;
# - the test window on the screen above the picture, in its colour;
# - the virtual pointer reaching the window: entering it where it was put,
#   moving by a delta, pressing a button; wtype's key reaching it too;
# - an output added at run time shows the picture; an output of a nested
#   compositor removed at run time goes;
# - a killed compositor takes its clients' connections with it.
set -euo pipefail
test_window="$1"
test_pointer="$2"
source_folder="$3"
# shellcheck source=tools/lib/headless-sway.sh
. "$source_folder/tools/lib/headless-sway.sh"
sway_require
sway_session_begin

"$source_folder/tools/paint-desktop.sh" 1280 720 "$wl_work/desktop.png"
sway_start main 2 1280x720
[ "$(sway_outputs | tr '\n' ' ')" = "HEADLESS-1 HEADLESS-2 " ] || fail "outputs: $(sway_outputs)"
[ "$(sway_layout_size)" = "2560 720" ] || fail "layout: $(sway_layout_size)"
sway_show_desktop "$wl_work/desktop.png"
echo "the desktop picture shows on both outputs"

# The window floats in the middle of the focused output, the first.
events="$wl_work/window.events"
"$test_window" 400 300 ff8000 >"$events" 2>&1 &
window_pid=$!
wl_track "$window_pid"
wait_until 10 "the test window was not shown" grep -q '^shown 400 300$' "$events"
pixel() {  # file x y
  convert "$1" -format "%[hex:p{$2,$3}]" info:
}
screenshot HEADLESS-1 "$wl_work/window.png"
for corner in "440 210" "839 509"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$wl_work/window.png" $corner)" = FF8000 ] || fail "the window's colour is not at ($corner)"
done
# Around the window, the screenshot is the picture.
convert "$wl_work/window.png" -fill black -draw "rectangle 440,210 839,509" "$wl_work/around.png"
convert "$wl_work/desktop.png" -fill black -draw "rectangle 440,210 839,509" "$wl_work/desktop-around.png"
[ "$(differing_pixels "$wl_work/around.png" "$wl_work/desktop-around.png")" = 0 ] ||
  fail "the desktop picture is not around the window"
echo "the test window shows above the desktop"

pointer_start "$test_pointer"
# The window's top left corner is at (440, 210) of the layout.
pointer_move_to 540 260
wait_until 5 "the pointer did not enter the window where it was moved" grep -q '^pointer-enter 100 50$' "$events"
pointer_do move-by 7 -3
wait_until 5 "the pointer's move by a delta did not reach the window" grep -q '^pointer-motion 107 47$' "$events"
pointer_do press
pointer_do release
wait_until 5 "the button press did not reach the window" grep -q '^button 272 pressed$' "$events"
wait_until 5 "the button release did not reach the window" grep -q '^button 272 released$' "$events"
echo "the virtual pointer moves, and presses its button, in the window"
keyboard_hold
wait_until 5 "the window did not get the keyboard's focus" grep -q '^keyboard-enter$' "$events"
keyboard_type a
# wtype sends a keymap of its own, whose codes are its own too.
wait_until 5 "wtype's key did not reach the window" grep -Eq '^key [0-9]+ pressed$' "$events"
echo "wtype's key reaches the focused window"

added="$(sway_add_output)"
[ "$(sway_outputs | grep -c .)" -eq 3 ] || fail "no third output"
wait_until 10 "the added output $added did not show the desktop picture" wl_shows_picture "$added" "$wl_work/desktop.png"
echo "an added output ($added) shows the desktop picture"

sway_start nested 2 640x480 main
[ "$(sway_outputs | tr '\n' ' ')" = "WL-1 WL-2 " ] || fail "nested outputs: $(sway_outputs)"
[ "$(sway_output_rect WL-2)" = "640 0 640 480" ] || fail "nested output WL-2 at $(sway_output_rect WL-2)"
sway_remove_output WL-1
[ "$(sway_outputs)" = WL-2 ] || fail "after removing WL-1: $(sway_outputs)"
echo "an output of a nested compositor is removed"

sway_use main
sway_kill main
gone_within() {  # seconds pid
  local deadline=$((SECONDS + $1))
  while running "$2"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
gone_within 2 "$window_pid" || fail "the test window outlived its compositor"
status=0
wait "$window_pid" || status=$?
[ "$status" -eq 1 ] || fail "the test window ended with status $status, not 1 for a lost connection"
echo "a killed compositor takes its clients with it"
