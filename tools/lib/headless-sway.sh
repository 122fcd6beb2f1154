# shellcheck shell=bash
# Sourced by tests that run Wayland clients on Debian's sway, headless: no
# screen, no input devices, pixman rendering, every output of a known mode.
# sway refuses to run as root, so it runs as an unprivileged user, in a work
# folder under /tmp that the user can reach, with a runtime folder of its
# own. The clients under test run as the caller, with the environment that
# sway_use exports. Whatever ends the test, every process started here (and
# every one handed to wl_track) is stopped and the work folder removed
# (kept, and named, with LUMO_KEEP_WORK=1).
#
#   sway_require                    exits 77 (a skip) unless root with sway
#                                   and the tools the tests use
#   sway_session_begin              the work folder, and the clean-up on exit
#   sway_start NAME OUTPUTS [MODE [PARENT]]
#                                   a compositor with OUTPUTS outputs of MODE
#                                   (1280x720); with PARENT, nested in that
#                                   compositor, each output a window of it,
#                                   so that an output can be removed
#   sway_use NAME                   exports WAYLAND_DISPLAY, XDG_RUNTIME_DIR
#                                   and SWAYSOCK of that compositor
#   sway_msg ARGS...                swaymsg to the compositor in use
#   sway_outputs                    its outputs' names, one a line
#   sway_layout_size                the width and height of all its outputs
#   sway_show_desktop PICTURE       swaybg shows PICTURE on every output; waits
#                                   until each output's screenshot shows it
#   sway_add_output                 a new output; prints its name
#   sway_remove_output OUTPUT       unplugs it (a nested compositor's only)
#   sway_kill NAME                  kills the compositor outright
#   screenshot OUTPUT FILE          grim's picture of one output
#   keyboard_hold                   a keyboard of wtype's for the seat, held
#                                   until keyboard_type
#   keyboard_type TEXT              types TEXT on it; the keyboard then goes
#   pointer_start CLIENT            the virtual pointer client, in the background
#   pointer_do COMMAND...           a command to it; returns once it is handled
#   pointer_move_to X Y             to a point of the layout
#   wl_track PID                    a process of the test's, stopped at the end
#   within SECONDS CMD...           polls CMD; false if it never succeeds
#   wait_until SECONDS WHAT CMD...  the same, failing with WHAT at the deadline
#   running PID                     the process exists and has not ended
#                                   (these three from processes.sh)
#   fail MESSAGE                    ends the test with the compositors' logs

# shellcheck source=tools/lib/processes.sh
. "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

wl_user=nobody

sway_require() {
  [ "$(id -u)" -eq 0 ] || { echo "needs root, to run the compositor as another user"; exit 77; }
  local program
  for program in sway swaymsg swaybg grim wtype jq compare setpriv; do
    command -v "$program" >/dev/null || { echo "$program is not installed"; exit 77; }
  done
}

sway_session_begin() {
  wl_group="$(id -gn "$wl_user")"
  # Under /tmp whatever TMPDIR says: the user reaches it through every
  # folder above it.
  wl_work="$(mktemp -d /tmp/lumo-wayland-test.XXXXXX)"
  chmod 755 "$wl_work"
  wl_tracked=()
  wl_compositors=()
  declare -gA sway_pid_of=() sway_parent_of=()
  wl_as_user_command
  trap wl_cleanup EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$wl_work"/*/sway.log "$wl_work"/*/mutter.log; do
    [ ! -s "$log" ] || { echo "--- ${log#"$wl_work"/}" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}


wl_track() { wl_tracked+=("$1"); }

wl_cleanup() {
  local status=$? name pids=()
  trap - EXIT HUP INT TERM
  stop_processes "${wl_tracked[@]}"
  # Nested compositors before the ones they run in.
  for name in "${wl_compositors[@]}"; do
    [ -z "${sway_parent_of[$name]}" ] || pids+=("${sway_pid_of[$name]}")
  done
  stop_processes "${pids[@]}"
  pids=()
  for name in "${wl_compositors[@]}"; do pids+=("${sway_pid_of[$name]}"); done
  stop_processes "${pids[@]}"
  # What the sessions started beside the tracked processes (a D-Bus daemon,
  # an XWayland started on demand) runs in one of this test's runtime
  # folders.
  # shellcheck disable=SC2046 # one process id a word
  stop_processes $(grep -lszF "XDG_RUNTIME_DIR=$wl_work/" /proc/[0-9]*/environ | sed 's#^/proc/\([0-9]*\)/environ$#\1#')
  wait 2>/dev/null || true
  if [ -n "${LUMO_KEEP_WORK:-}" ]; then echo "kept $wl_work"; else rm -rf "$wl_work"; fi
  exit "$status"
}

# The start of a command run as the user, in a clean environment of its own
# (root's PATH may name folders the user cannot enter), ended with this
# script. A simple command, so that a background one's $! is the program's.
wl_as_user_command() {
  wl_as_user=(setpriv --reuid="$wl_user" --regid="$wl_group" --clear-groups --pdeathsig TERM
    env -i HOME="$wl_work" USER="$wl_user" LOGNAME="$wl_user" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8)
}

# The compositor's Wayland socket and IPC socket, once both are there.
wl_find_sockets() {  # name
  local run="$wl_work/$1/run" socket
  for socket in "$run"/wayland-*; do
    case "$socket" in *.lock) ;; *) [ -S "$socket" ] && wl_socket="$socket" ;; esac
  done
  for socket in "$run"/sway-ipc.*.sock; do
    [ -S "$socket" ] && wl_ipc="$socket"
  done
  [ -n "${wl_socket:-}" ] && [ -n "${wl_ipc:-}" ]
}

sway_start() {  # name outputs [mode [parent]]
  local name="$1" outputs="$2" mode="${3:-1280x720}" parent="${4:-}"
  local folder="$wl_work/$name"
  mkdir -p "$folder/run"
  chown "$wl_user:$wl_group" "$folder/run"
  chmod 700 "$folder/run"
  # Test windows and nested compositors' outputs float at the size they ask
  # for, instead of being tiled to another.
  # With sway_xwayland=force it starts its XWayland at once and names its
  # display in run/x-display.
  cat >"$folder/config" <<CONFIG
xwayland ${sway_xwayland:-disable}
exec sh -c 'echo "\$DISPLAY" >"$folder/run/x-display"'
output * mode $mode
default_border none
default_floating_border none
for_window [app_id="^lumo-test-window$"] floating enable
for_window [app_id="^wlroots$"] floating enable
CONFIG
  chmod 644 "$folder/config"
  local backend=(WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS="$outputs")
  if [ -n "$parent" ]; then
    backend=(WLR_BACKENDS=wayland WLR_WL_OUTPUTS="$outputs"
      WAYLAND_DISPLAY="$(sway_display_of "$parent")")
  fi
  "${wl_as_user[@]}" XDG_RUNTIME_DIR="$folder/run" "${backend[@]}" WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$folder/config" >"$folder/sway.log" 2>&1 &
  sway_pid_of[$name]=$!
  sway_parent_of[$name]="$parent"
  wl_compositors+=("$name")
  wl_socket="" wl_ipc=""
  wait_until 30 "sway ($name) did not start" wl_started "$name"
  echo "$wl_socket" >"$folder/display"
  echo "$wl_ipc" >"$folder/ipc"
  sway_use "$name"
  wait_until 30 "sway ($name) did not make its $outputs outputs" wl_has_outputs "$outputs"
}
wl_started() {
  running "${sway_pid_of[$1]}" || fail "sway ($1) ended at its start"
  wl_find_sockets "$1" && SWAYSOCK="$wl_ipc" swaymsg -t get_version >/dev/null 2>&1
}
wl_has_outputs() { [ "$(sway_outputs | grep -c .)" -eq "$1" ]; }

sway_display_of() { cat "$wl_work/$1/display"; }
sway_x_display_of() { cat "$wl_work/$1/run/x-display"; }

sway_use() {
  local name="$1"
  sway_in_use="$name"
  XDG_RUNTIME_DIR="$wl_work/$name/run"
  WAYLAND_DISPLAY="$(basename "$(sway_display_of "$name")")"
  SWAYSOCK="$(cat "$wl_work/$name/ipc")"
  export XDG_RUNTIME_DIR WAYLAND_DISPLAY SWAYSOCK
}

sway_msg() { swaymsg "$@"; }

sway_outputs() { swaymsg -r -t get_outputs | jq -r '.[] | select(.active) | .name'; }

sway_layout_size() {
  swaymsg -r -t get_outputs |
    jq -r '[.[] | select(.active) | .rect] | "\(map(.x + .width) | max) \(map(.y + .height) | max)"'
}

# The rectangle of one output in the layout: x y width height.
sway_output_rect() {  # output
  swaymsg -r -t get_outputs | jq -r --arg name "$1" '.[] | select(.name == $name) | .rect | "\(.x) \(.y) \(.width) \(.height)"'
}

screenshot() { grim -o "$1" "$2"; }

# Pixels of a screenshot that differ from a picture (3 % apart allowed,
# for the compositor's scaling of it).
differing_pixels() {  # screenshot picture
  compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 || true
}

sway_show_desktop() {  # picture
  local picture="$1" folder="$wl_work/$sway_in_use"
  cp "$picture" "$folder/desktop.png"
  chmod 644 "$folder/desktop.png"
  "${wl_as_user[@]}" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    swaybg -o '*' -i "$folder/desktop.png" -m stretch >"$folder/swaybg.log" 2>&1 &
  wl_track $!
  local output
  for output in $(sway_outputs); do
    wait_until 30 "the desktop picture did not reach $output" wl_shows_picture "$output" "$picture"
  done
}
wl_shows_picture() {  # output picture
  local shot="$wl_work/$sway_in_use/shown.png"
  screenshot "$1" "$shot" 2>/dev/null && [ "$(differing_pixels "$shot" "$2")" = 0 ]
}

sway_add_output() {
  local before after
  before="$(sway_outputs)"
  swaymsg create_output >/dev/null || fail "sway did not add an output"
  wait_until 10 "the new output did not appear" wl_output_count_above "$(echo "$before" | grep -c .)"
  after="$(sway_outputs)"
  grep -vxF -f <(echo "$before") <<<"$after"
}
wl_output_count_above() { [ "$(sway_outputs | grep -c .)" -gt "$1" ]; }

# An output of a nested compositor goes when its window in the parent is
# closed, as a monitor's does when it is unplugged.
sway_remove_output() {  # output
  local output="$1" name="$sway_in_use" parent="${sway_parent_of[$sway_in_use]}"
  [ -n "$parent" ] || fail "sway_remove_output: $name is not nested, and sway cannot unplug a headless output"
  SWAYSOCK="$(cat "$wl_work/$parent/ipc")" swaymsg "[title=\"^wlroots - $output\$\"] kill" >/dev/null ||
    fail "the window of output $output was not found"
  wait_until 10 "output $output did not go" wl_output_gone "$output"
}
wl_output_gone() { ! sway_outputs | grep -qxF "$1"; }

sway_kill() {  # name
  local pid="${sway_pid_of[$1]}"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# A headless seat has no keyboard until a client makes one, and each new
# keyboard reaches a focused client only once it has asked for it: a key
# typed by a keyboard made just for it can come as a pressed key of the
# focus's entry, or not at all. Held from before, the keyboard is there
# as a desk's is. wtype reads its input whole, then types it and ends; a
# coprocess's pipe is not inherited by the programs started after it, so
# closing it here is its end.
keyboard_hold() {
  coproc WL_KEYBOARD { exec wtype - >/dev/null 2>&1; }
  # shellcheck disable=SC2153 # set by coproc
  wl_keyboard_pid=$WL_KEYBOARD_PID
  wl_track "$wl_keyboard_pid"
  wait_until 10 "wtype's keyboard did not reach the seat" wl_has_keyboard
}
wl_has_keyboard() { swaymsg -r -t get_inputs | jq -e 'any(.[]; .type == "keyboard")' >/dev/null; }
keyboard_type() {  # text
  local input="${WL_KEYBOARD[1]}"
  printf '%s' "$1" >&"$input"
  exec {input}>&-
  wait_until 10 "wtype did not type '$1'" wl_gone "$wl_keyboard_pid"
}
wl_gone() { ! running "$1"; }

# The pointer client reads its commands from a pipe and answers "done" to
# each in a file, counted here.
pointer_start() {  # client
  wl_pointer_answers="$wl_work/pointer.answers"
  exec {wl_pointer_input}> >(exec "$1" >"$wl_pointer_answers" 2>&1)
  wl_track $!
  wl_pointer_sent=0
  wait_until 10 "the virtual pointer did not start: $(cat "$wl_pointer_answers" 2>/dev/null)" \
    grep -q '^ready$' "$wl_pointer_answers"
}
pointer_do() {  # command...
  echo "$*" >&"$wl_pointer_input"
  wl_pointer_sent=$((wl_pointer_sent + 1))
  within 10 wl_pointer_answered || fail "the virtual pointer did not do '$*': $(tail -n 1 "$wl_pointer_answers")"
}
wl_pointer_answered() { [ "$(grep -c '^done$' "$wl_pointer_answers")" -ge "$wl_pointer_sent" ]; }
pointer_move_to() {  # x y
  local width height
  read -r width height < <(sway_layout_size)
  pointer_do move-to "$1" "$2" "$width" "$height"
}
