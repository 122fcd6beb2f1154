#!/usr/bin/env bash
# saver_wayland_test.sh CASE PROGRAM TEST-WINDOW TEST-POINTER SOURCE-FOLDER:
# the program as a native Wayland client on Debian's headless sway (and
# weston's, which has no layer shell), with no X display. Each case starts
# the compositors it needs (tools/lib/headless-sway.sh); the desktop is a
# known picture, the store is a folder of the case's own with nine
# characters. The cases:
#   full-screen        /s shows the picture with characters moving; a typed
#                      key ends it within a second, with exit code 0 and the
#                      seed stored; SIGTERM, SIGINT and SIGHUP do the same
#   two-outputs        the picture with characters moving on both outputs,
#                      each output its own animation
#   pointer            the first position the pointer reports does not end
#                      it; a move away does, and so does a button press
#   root               --root draws under a window, which stays above it; a
#                      typed key, a move and a button press leave it running;
#                      SIGTERM ends it, the seed stored
#   compositor-killed  the compositor killed under it: exit 0 within a
#                      second, the seed stored
#   outputs            an output added while it runs gets no surface; an
#                      output removed ends its surface, and the program ends
#                      with the last one
#   no-layer-shell     weston, which has no layer shell (in a window of the
#                      headless sway, whose seat it shares): --wayland says
#                      why in one line and exits with 2; without it the
#                      program runs on weston's XWayland, saying so in one
#                      line, as the focused full-screen window, which a key
#                      ends, and so does a Wayland window taking the focus
#                      for good; --root there says why in one line, exit
#                      code 2
#   gnome              GNOME's compositor (mutter, headless): the saver runs
#                      on its XWayland as the focused full-screen window,
#                      over black, saying so in one line; a key ends it
#   forced-x11         --x11 /s on sway's own XWayland: the focused
#                      full-screen window over black, saying so in one
#                      line; a key ends it
#   no-compositor      --wayland with no compositor: one line, exit code 2
# By hand, from the source folder, as root:
#   bash tests/wayland/saver_wayland_test.sh full-screen build/lumo-saver \
#     build/tests/wayland/wayland_test_window build/tests/wayland/wayland_test_pointer .
# (LUMO_KEEP_WORK=1 keeps the screenshots and logs.)
set -euo pipefail
case_name="$1"
program="$2"
test_window="$3"
test_pointer="$4"
source_folder="$5"
# shellcheck source=tools/lib/headless-sway.sh
. "$source_folder/tools/lib/headless-sway.sh"
unset DISPLAY

# The saver's own run: a store of nine characters and no seed yet.
new_store() {
  export XDG_CONFIG_HOME="$wl_work/config"
  mkdir -p "$XDG_CONFIG_HOME/lumo-saver"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n"LumoCount"=dword:00000009\n' \
    >"$XDG_CONFIG_HOME/lumo-saver/user.reg"
}
seed_stored() { grep -q '^"RandomSeed"=hex:' "$XDG_CONFIG_HOME/lumo-saver/user.reg"; }

start_saver() {  # arguments...
  new_store
  "$program" "$@" >"$wl_work/saver.out" 2>&1 &
  saver_pid=$!
  wl_track "$saver_pid"
}
saver_output() { cat "$wl_work/saver.out"; }

now_ns() { date +%s%N; }
# A second; longer for a sanitizer build, whose leak check at the end
# belongs to the build, not to the program.
end_limit_ms="${LUMO_END_LIMIT_MS:-1000}"
# Waits a second at most from acted_at (now_ns before what should end the
# saver) for it to end, then checks how it ended.
ends_within_a_second() {  # what expected-status
  while running "$saver_pid"; do
    [ $(($(now_ns) - acted_at)) -lt $((end_limit_ms * 1000000)) ] ||
      fail "$1: the saver still runs $end_limit_ms ms later"
    sleep 0.02
  done
  local took=$((($(now_ns) - acted_at) / 1000000)) status=0
  wait "$saver_pid" || status=$?
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, not $2; it said: $(saver_output)"
  seed_stored || fail "$1: no seed stored"
  echo "$1: ended within $took ms, status $status, seed stored"
}

width=1280
height=720
total=$((width * height))

# The picture over most of an output, characters over the rest: a black or
# other picture differs almost everywhere; no characters, hardly at all.
in_picture_bounds() { [ "$1" -gt 2000 ] && [ "$1" -lt $((total * 45 / 100)) ]; }
characters_on() {  # output
  screenshot "$1" "$wl_work/$1.png"
  changed="$(differing_pixels "$wl_work/$1.png" "$picture")"
  in_picture_bounds "$changed"
}
# Two screenshots in a row that differ by characters moving.
moving_on() {  # output
  screenshot "$1" "$wl_work/$1-before.png"
  screenshot "$1" "$wl_work/$1-after.png"
  moved="$(compare -metric AE "$wl_work/$1-before.png" "$wl_work/$1-after.png" null: 2>&1 || true)"
  [ "$moved" -gt 200 ] && [ "$moved" -lt $((total * 45 / 100)) ]
}
# The saver's loop has painted twice more: whatever reached it before has
# been handled.
two_frames_later() {  # output
  wait_until 10 "the saver stopped painting on $1" moving_on "$1"
  wait_until 10 "the saver stopped painting on $1" moving_on "$1"
  running "$saver_pid" || fail "the saver ended: $(saver_output)"
}
shown_on() {  # output...
  local output
  for output in "$@"; do
    within 20 characters_on "$output" ||
      fail "no characters over the desktop picture on $output ($changed pixels differ)"
    wait_until 20 "the characters stand still on $output" moving_on "$output"
  done
}

# Both outputs in one screenshot, each compared with the other: the same
# animation shows (nearly) the same pixels in both halves, two animations
# differ about as much as either differs from the picture.
outputs_differ() {
  grim "$wl_work/both.png"
  convert "$wl_work/both.png" -crop "${width}x${height}+0+0" +repage "$wl_work/left.png"
  convert "$wl_work/both.png" -crop "${width}x${height}+${width}+0" +repage "$wl_work/right.png"
  local left right apart
  left="$(differing_pixels "$wl_work/left.png" "$picture")"
  right="$(differing_pixels "$wl_work/right.png" "$picture")"
  apart="$(compare -metric AE -fuzz 3% "$wl_work/left.png" "$wl_work/right.png" null: 2>&1 || true)"
  echo "the outputs' scenes: $left and $right pixels over the picture, $apart apart"
  [ "$apart" -gt $(((left > right ? left : right) / 2)) ]
}

full_screen_case() {
  sway_start main 1
  sway_show_desktop "$picture"
  keyboard_hold
  start_saver /s
  shown_on HEADLESS-1
  acted_at=$(now_ns)
  keyboard_type a
  ends_within_a_second "a typed key" 0
  local signal
  for signal in TERM INT HUP; do
    start_saver /s
    shown_on HEADLESS-1
    acted_at=$(now_ns)
    kill -s "$signal" "$saver_pid"
    ends_within_a_second "SIG$signal" 0
  done
}

two_outputs_case() {
  sway_start main 2
  sway_show_desktop "$picture"
  start_saver /s
  shown_on HEADLESS-1 HEADLESS-2
  outputs_differ || fail "the two outputs show the same animation"
  acted_at=$(now_ns)
  kill -s TERM "$saver_pid"
  ends_within_a_second "SIGTERM" 0
}

pointer_case() {
  sway_start main 1
  sway_show_desktop "$picture"
  pointer_start "$test_pointer"
  pointer_move_to 300 300
  local end
  for end in "move-by 40 0" "press"; do
    start_saver /s
    shown_on HEADLESS-1
    # The compositor tells the surface where the pointer is as it maps it
    # under the pointer: its first position, handled by now.
    two_frames_later HEADLESS-1
    acted_at=$(now_ns)
    pointer_do "$end"
    ends_within_a_second "the pointer's $end" 0
    [ "$end" != press ] || pointer_do release
  done
}

root_case() {
  sway_start main 1
  sway_show_desktop "$picture"
  keyboard_hold
  local events="$wl_work/window.events"
  "$test_window" 400 300 ff8000 >"$events" 2>&1 &
  wl_track $!
  wait_until 10 "the test window was not shown" grep -q '^shown 400 300$' "$events"
  wait_until 10 "the test window did not get the keyboard" grep -q '^keyboard-enter$' "$events"
  # The window floats in the middle: (440, 210) to (839, 509).
  convert "$picture" -fill '#ff8000' -draw "rectangle 440,210 839,509" "$wl_work/with-window.png"
  picture="$wl_work/with-window.png"
  start_saver --root
  shown_on HEADLESS-1
  window_above() {
    screenshot HEADLESS-1 "$wl_work/root.png"
    convert "$wl_work/root.png" -crop 400x300+440+210 +repage "$wl_work/window-area.png"
    [ "$(convert "$wl_work/window-area.png" -format '%k %[hex:p{0,0}]' info:)" = "1 FF8000" ]
  }
  local shot
  for shot in 1 2 3; do window_above || fail "the test window is not whole above the saver (screenshot $shot)"; done
  echo "the window stays above the saver's background"
  keyboard_type a
  wait_until 5 "the typed key did not reach the window" grep -Eq '^key [0-9]+ pressed$' "$events"
  two_frames_later HEADLESS-1
  pointer_start "$test_pointer"
  pointer_move_to 100 100
  pointer_do move-by 50 30
  pointer_do press
  pointer_do release
  two_frames_later HEADLESS-1
  echo "a key, a move and a button press leave it running"
  acted_at=$(now_ns)
  kill -s TERM "$saver_pid"
  # As a daemon's hack, it ends by the signal.
  ends_within_a_second "SIGTERM" 143
}

compositor_killed_case() {
  sway_start main 1
  sway_show_desktop "$picture"
  start_saver /s
  shown_on HEADLESS-1
  acted_at=$(now_ns)
  sway_kill main
  ends_within_a_second "the compositor killed" 0
}

outputs_case() {
  sway_start parent 1 1920x1080
  sway_start main 2 "${width}x${height}" parent
  sway_show_desktop "$picture"
  start_saver /s
  shown_on WL-1 WL-2
  local added
  added="$(sway_add_output)"
  wait_until 10 "the added output $added did not show the desktop" wl_shows_picture "$added" "$picture"
  # Unchanged while the others move: no surface of the saver's on it.
  moving_on WL-1 || moving_on WL-1 || fail "the saver stopped painting after an output was added"
  wl_shows_picture "$added" "$picture" || fail "the added output $added shows more than the desktop"
  sway_remove_output "$added"
  sway_remove_output WL-1
  two_frames_later WL-2
  echo "an output removed, the saver goes on on the others"
  acted_at=$(now_ns)
  sway_remove_output WL-2
  ends_within_a_second "the last output removed" 0
}

# Weston as the user, with its XWayland, as a window of the headless sway
# (weston's own headless backend has no seat, so that no window of it ever
# has the focus); sets weston_display. Its input is the sway seat's.
start_weston() {
  local folder="$wl_work/weston"
  mkdir -p "$folder/run" /tmp/.X11-unix
  # X servers' sockets go there, for every user, as the system makes it.
  chmod 1777 /tmp/.X11-unix
  chown "$wl_user:$wl_group" "$folder/run"
  chmod 700 "$folder/run"
  "${wl_as_user[@]}" XDG_RUNTIME_DIR="$folder/run" WAYLAND_DISPLAY="$(sway_display_of main)" \
    weston --backend=wayland-backend.so --use-pixman --width="$width" --height="$height" \
    --socket=wayland-lumo --xwayland --idle-time=0 >"$folder/weston.log" 2>&1 &
  wl_track $!
  wait_until 30 "weston did not start" test -S "$folder/run/wayland-lumo"
  wait_until 30 "weston's XWayland did not start" grep -q 'xserver listening on display' "$folder/weston.log"
  weston_display="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$folder/weston.log")"
  weston_environment=(XDG_RUNTIME_DIR="$folder/run" WAYLAND_DISPLAY=wayland-lumo)
}
# The saver ends with the status, having said one line on standard error,
# which names the reason (an extended regular expression, any case).
one_line_and_status() {  # what expected-status reason
  local status=0
  within 10 wl_gone "$saver_pid" || fail "$1: the saver still runs ten seconds later: $(saver_output)"
  wait "$saver_pid" || status=$?
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, not $2; it said: $(saver_output)"
  [ "$(saver_output | grep -c .)" -eq 1 ] || fail "$1: not one line on standard error: $(saver_output)"
  saver_output | grep -Eqi "$3" || fail "$1: the line does not say why ($3): $(saver_output)"
  echo "$1: status $status, and: $(saver_output)"
}

no_layer_shell_case() {
  command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
  command -v Xwayland >/dev/null || { echo "Xwayland is not installed"; exit 77; }
  sway_start main 1
  keyboard_hold
  start_weston
  new_store
  env "${weston_environment[@]}" "$program" --wayland >"$wl_work/saver.out" 2>&1 &
  saver_pid=$!
  wl_track "$saver_pid"
  one_line_and_status "--wayland without layer shell" 2 "layer.shell"
  # XWayland lets in the user who runs it, as a session's own programs are.
  new_store
  chown -R "$wl_user:$wl_group" "$XDG_CONFIG_HOME"
  local as_user=("${wl_as_user[@]}" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" "${weston_environment[@]}"
    DISPLAY="$weston_display")
  "${as_user[@]}" "$program" --root >"$wl_work/saver.out" 2>&1 &
  saver_pid=$!
  wl_track "$saver_pid"
  one_line_and_status "--root on XWayland" 2 "xwayland"
  "${as_user[@]}" "$program" /s >"$wl_work/saver.out" 2>&1 &
  saver_pid=$!
  wl_track "$saver_pid"
  # The focus is weston's, whose own panel and background are Wayland
  # surfaces: the saver's full-screen window takes it, and keeps it.
  focused_full_screen() {
    local active
    active="$("${as_user[@]}" xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*$')" || return 1
    [ "$((active))" -ne 0 ] && "${as_user[@]}" xprop -id "$active" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN
  }
  if ! within 10 focused_full_screen; then
    running "$saver_pid" || fail "on XWayland, the saver ended at once: $(saver_output)"
    fail "on XWayland, the saver is not the focused full-screen window: $(saver_output)"
  fi
  wait_until 20 "on XWayland, the characters do not move" moving_on HEADLESS-1
  two_frames_later HEADLESS-1
  if [ "$(saver_output | grep -c .)" -ne 1 ] || ! saver_output | grep -qi xwayland; then
    fail "on XWayland, not one line on standard error that says so: $(saver_output)"
  fi
  echo "on XWayland: $(saver_output)"
  acted_at=$(now_ns)
  keyboard_type a
  ends_within_a_second "a key on XWayland" 0
  # A Wayland window that takes the focus for good is a loss of activation.
  "${as_user[@]}" "$program" /s >"$wl_work/saver.out" 2>&1 &
  saver_pid=$!
  wl_track "$saver_pid"
  within 10 focused_full_screen || fail "on XWayland, the second run is not the focused full-screen window"
  local events="$wl_work/window.events"
  "${as_user[@]}" "$test_window" 400 300 ff8000 >"$events" 2>&1 &
  wl_track $!
  wait_until 10 "the Wayland window was not shown" grep -q '^shown 400 300$' "$events"
  acted_at=$(now_ns)
  ends_within_a_second "a Wayland window taking the focus from XWayland" 0
}

# sway with its own XWayland: --x11 runs there as the focused full-screen
# window over black, as where there is no layer shell.
forced_x11_case() {
  command -v Xwayland >/dev/null || { echo "Xwayland is not installed"; exit 77; }
  mkdir -p /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
  sway_xwayland=force sway_start main 1
  sway_show_desktop "$picture"
  keyboard_hold
  wait_until 30 "sway did not name its XWayland display" grep -q '^:' "$wl_work/main/run/x-display"
  local sway_x_display
  sway_x_display="$(sway_x_display_of main)"
  new_store
  chown -R "$wl_user:$wl_group" "$XDG_CONFIG_HOME"
  "${wl_as_user[@]}" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DISPLAY="$sway_x_display" "$program" --x11 /s >"$wl_work/saver.out" 2>&1 &
  saver_pid=$!
  wl_track "$saver_pid"
  wait_until 20 "with --x11 on sway's XWayland, the characters do not move" moving_on HEADLESS-1
  two_frames_later HEADLESS-1
  saver_output | grep -qi xwayland || fail "with --x11 on sway's XWayland, no line says so: $(saver_output)"
  echo "--x11 on sway's XWayland: $(saver_output)"
  acted_at=$(now_ns)
  keyboard_type a
  ends_within_a_second "a key with --x11 on sway's XWayland" 0
}

# GNOME's compositor, headless, in a D-Bus session of its own: no layer
# shell, so the saver runs on its XWayland as the focused full-screen window,
# over black, saying so; a key ends it.
gnome_case() {
  local needed
  for needed in mutter dbus-run-session Xwayland xdotool; do
    command -v "$needed" >/dev/null || { echo "$needed is not installed"; exit 77; }
  done
  local folder="$wl_work/gnome"
  mkdir -p "$folder/run" /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
  chown "$wl_user:$wl_group" "$folder/run"
  chmod 700 "$folder/run"
  new_store
  chown -R "$wl_user:$wl_group" "$XDG_CONFIG_HOME"
  local session=("${wl_as_user[@]}" XDG_RUNTIME_DIR="$folder/run" XDG_CONFIG_HOME="$XDG_CONFIG_HOME")
  "${session[@]}" dbus-run-session -- mutter --headless --wayland --virtual-monitor "${width}x${height}" \
    --wayland-display=wayland-gnome >"$folder/mutter.log" 2>&1 &
  wl_track $!
  wait_until 30 "mutter did not start" test -S "$folder/run/wayland-gnome"
  # Its XWayland starts with the first X client, on the display it names.
  wait_until 30 "mutter named no X display" grep -q 'Using public X11 display' "$folder/mutter.log"
  local x_display x_authority
  x_display="$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$folder/mutter.log" | head -n 1)"
  x_authority="$(find "$folder/run" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)"
  local as_user=("${session[@]}" WAYLAND_DISPLAY=wayland-gnome DISPLAY="$x_display" XAUTHORITY="$x_authority")
  "${as_user[@]}" "$program" /s >"$wl_work/saver.out" 2>&1 &
  saver_pid=$!
  wl_track "$saver_pid"
  local window=""
  focused_full_screen() {
    window="$("${as_user[@]}" xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*$')" || return 1
    [ "$((window))" -ne 0 ] && "${as_user[@]}" xprop -id "$window" _NET_WM_STATE 2>/dev/null |
      grep -q _NET_WM_STATE_FULLSCREEN
  }
  if ! within 10 focused_full_screen; then
    running "$saver_pid" || fail "on GNOME, the saver ended at once: $(saver_output)"
    fail "on GNOME, the saver is not the focused full-screen window: $(saver_output)"
  fi
  # XWayland's root window shows nothing; the saver's own window does.
  window_moving() {
    local before="$folder/run/before.png" after="$folder/run/after.png" moved
    "${as_user[@]}" import -window "$window" "$before" && "${as_user[@]}" import -window "$window" "$after" ||
      return 1
    moved="$(compare -metric AE "$before" "$after" null: 2>&1 || true)"
    [ "$moved" -gt 200 ] && [ "$moved" -lt $((total * 45 / 100)) ]
  }
  wait_until 20 "on GNOME, the characters do not move" window_moving
  running "$saver_pid" || fail "on GNOME, the saver ended: $(saver_output)"
  if [ "$(saver_output | grep -c .)" -ne 1 ] || ! saver_output | grep -qi "xwayland (no layer shell)"; then
    fail "on GNOME, not one line on standard error that says so: $(saver_output)"
  fi
  echo "on GNOME: $(saver_output)"
  acted_at=$(now_ns)
  "${as_user[@]}" xdotool key a
  ends_within_a_second "a key on GNOME" 0
}

no_compositor_case() {
  export XDG_RUNTIME_DIR="$wl_work" WAYLAND_DISPLAY=wayland-none
  local run
  for run in "--wayland" "--wayland /s" "--wayland --root"; do
    # shellcheck disable=SC2086 # the run's words
    start_saver $run
    one_line_and_status "$run with no compositor" 2 "compositor|WAYLAND_DISPLAY"
  done
}

case "$case_name" in
  no-compositor)
    wl_work="$(mktemp -d)"
    trap 'rm -rf "$wl_work"' EXIT
    no_compositor_case
    exit 0
    ;;
esac
sway_require
sway_session_begin
picture="$wl_work/desktop.png"
"$source_folder/tools/paint-desktop.sh" "$width" "$height" "$picture"
case "$case_name" in
  full-screen) full_screen_case ;;
  two-outputs) two_outputs_case ;;
  pointer) pointer_case ;;
  root) root_case ;;
  compositor-killed) compositor_killed_case ;;
  outputs) outputs_case ;;
  no-layer-shell) no_layer_shell_case ;;
  forced-x11) forced_x11_case ;;
  gnome) gnome_case ;;
  *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
