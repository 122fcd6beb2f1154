#!/usr/bin/env bash
# xscreensaver_daemon_test.sh PROGRAM SOURCE-FOLDER [SCREENS]: Debian's xscreensaver,
# run as an unprivileged user (it runs no hacks as root) on a private Xvfb
# with a ~/.xscreensaver of its own, to which `lumo-saver
# --add-to-xscreensaver` adds Lumo and which selects it, activated and
# deactivated with xscreensaver-command:
# - the daemon runs the command the option added ("lumo --root", found on
#   the user's $PATH);
# - the hack is started once, not again and again;
# - the screen shows the desktop picture painted before, with characters
#   over it that move; with grabDesktopImages off the picture is not there;
# - after -deactivate the hack is gone within a second; ended by the
#   daemon's cycle, it is logged as a normal end (by the SIGTERM it got).
# With SCREENS 2 the server has two X screens, on which the daemon runs a
# hack each: both show the picture with characters that move, and
# -deactivate ends both (that two hacks started together show animations
# of their own, the hack-mode tests show).
# Every step waits for what it needs (the desktop on the screen, the daemon
# answering and idle, the hack's launch, the picture), so that a loaded
# machine only makes it slower. Whatever ends it, it leaves no process.
set -euo pipefail
program="$1"
source_folder="$2"
screens="${3:-1}"
# shellcheck source=tools/lib/processes.sh
. "$source_folder/tools/lib/processes.sh"
# shellcheck source=tools/lib/private-xvfb.sh
. "$source_folder/tools/lib/private-xvfb.sh"
[ "$(id -u)" -eq 0 ] || { echo "needs root, to run the daemon as another user"; exit 77; }
command -v xscreensaver >/dev/null || { echo "xscreensaver is not installed"; exit 77; }

user=nobody
group="$(id -gn "$user")"
# Under /tmp whatever TMPDIR says: the user reaches its home through every
# folder above it. Its own home (/nonexistent on Debian) is not used.
work="$(mktemp -d /tmp/lumo-daemon-test.XXXXXX)"
chmod 755 "$work"
home="$work/home"
xvfb_pid=""
desktop_pid=""
daemon_pid=""

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$work/xvfb.log" "$work/daemon.log"; do
    [ ! -s "$log" ] || tail -n 30 "$log" >&2
  done
  exit 1
}

# The processes the daemon started as the user, found by the home they
# were given (this run's own folder), the daemon itself included.
session_processes() {
  grep -lszxF "HOME=$home" /proc/[0-9]*/environ 2>/dev/null | sed 's#^/proc/\([0-9]*\)/environ$#\1#' || true
}
cleanup() {
  local status=$?
  trap - EXIT HUP INT TERM
  # shellcheck disable=SC2046
  stop_processes $(session_processes)
  # shellcheck disable=SC2086 # one process id per screen
  stop_processes $desktop_pid $xvfb_pid
  wait 2>/dev/null || true
  if [ -n "${LUMO_KEEP_WORK:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

width=800
height=600
total=$((width * height))
# Should this script be killed outright, its X server and desktop end with
# it, and every client of the server (the daemon's too) with the server.
start_private_xvfb "$width" "$height" "$work" "$screens" || fail "Xvfb did not start"

screenshot() { import -display "$DISPLAY.${2:-0}" -window root "$1"; }  # file [screen]
# Pixels of a screenshot that differ from the painted desktop.
differing() { compare -metric AE -fuzz 3% "$1" "$work/desktop.png" null: 2>&1 || true; }
desktop_shown() {
  local screen
  for ((screen = 0; screen < screens; ++screen)); do
    screenshot "$work/now.png" "$screen"
    [ "$(differing "$work/now.png")" = 0 ] || return 1
  done
}

"$source_folder/tools/paint-desktop.sh" "$width" "$height" "$work/desktop.png"
# The root's picture alone may not outlive the program that set it once
# the screen is exposed again; a window showing it stays, as a desktop does.
desktop_pid=""
for ((screen = 0; screen < screens; ++screen)); do
  setpriv --pdeathsig TERM display -display "$DISPLAY.$screen" -geometry +0+0 -borderwidth 0 -immutable \
    "$work/desktop.png" &
  desktop_pid+=" $!"
done
wait_until 60 "the desktop picture did not reach the screen" desktop_shown

mkdir -p "$home/bin" "$home/.config/lumo-saver"
cp "$program" "$home/bin/lumo-saver"
# "lumo" on the user's $PATH: each start of the hack leaves its process id
# in launches.
cat >"$home/bin/lumo" <<SCRIPT
#!/bin/sh
echo \$\$ >>"$home/launches"
exec "$home/bin/lumo-saver" "\$@"
SCRIPT
chmod 755 "$home/bin/lumo" "$home/bin/lumo-saver"
# Nine characters, as the user chose in Lumo's settings.
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n"LumoCount"=dword:00000009\n' \
  >"$home/.config/lumo-saver/user.reg"
touch "$home/launches"
chown -R "$user:$group" "$home"

# The user's session: a clean environment of its own, as a login gives,
# not root's (whose PATH names folders the user may not enter).
as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups --pdeathsig TERM
  env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" USER="$user" LOGNAME="$user"
  DISPLAY="$DISPLAY" PATH="$home/bin:/usr/local/bin:/usr/bin:/bin" LANG=C.UTF-8)

# The user's settings as the settings program writes them, with a list of
# one other hack, disabled; the option adds Lumo after it (entry 1).
write_settings() {  # grabDesktopImages value
  printf '%s\n' "mode:		one" "selected:	1" "timeout:	1:00:00" "lock:		False" "fade:		False" \
    "unfade:		False" "splash:		False" "grabDesktopImages:	$1" "chooseRandomImages: False" "" \
    "programs:								      \\" \
    "-				maze --root				    \\n\\" "" "" >"$home/.xscreensaver"
  chown "$user:$group" "$home/.xscreensaver"
  local added
  added="$("${as_user[@]}" "$home/bin/lumo-saver" --add-to-xscreensaver)" || fail "--add-to-xscreensaver failed"
  [[ "$added" == "Added \"lumo --root\" to the programs in $home/.xscreensaver;"* ]] || fail "it said: $added"
  grep -qxF "$(printf '\t\t\t\tlumo --root\t\t\t\t    \\n\\')" "$home/.xscreensaver" ||
    fail "no Lumo line in: $(cat "$home/.xscreensaver")"
  # The daemon looks in its own hack folder first: an installed Lumo there
  # would run instead of this build's.
  [ ! -e /usr/libexec/xscreensaver/lumo ] ||
    sed -i "s#\tlumo --root\t#\t$home/bin/lumo --root\t#" "$home/.xscreensaver"
}
write_settings True
"${as_user[@]}" xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
daemon_pid=$!
answers() { "${as_user[@]}" xscreensaver-command -time >/dev/null 2>&1; }
# Idle: none of the daemon's helpers runs (its start-up ones, the graphics
# process of a blanked screen, the hack), but the one that follows the
# system bus for the daemon's whole life where there is a bus.
idle() {
  running "$daemon_pid" || fail "the daemon ended"
  local pid name
  for pid in $(session_processes); do
    if [ "$pid" = "$daemon_pid" ] || ! running "$pid"; then continue; fi
    name=""
    IFS= read -r -d '' name <"/proc/$pid/cmdline" 2>/dev/null || true
    [ "${name##*/}" = xscreensaver-systemd ] || return 1
  done
}
wait_until 60 "the daemon did not come up" answers
wait_until 60 "the daemon's start-up helpers did not end" idle

launches() { grep -c . "$home/launches" || true; }
launched() { [ "$(launches)" -ge "$1" ]; }
# Waits for the n-th start and prints its process id.
started() {
  wait_until 60 "the hack was not started (${1}th time)" launched "$1"
  sed -n "${1}p" "$home/launches"
}
gone_within_a_second() {
  for _ in $(seq 20); do running "$1" || return 0; sleep 0.05; done
  return 1
}
deactivate() {  # hack-pid
  "${as_user[@]}" xscreensaver-command -deactivate >/dev/null
  gone_within_a_second "$1" || fail "the hack still runs a second after -deactivate"
}
# Activates from a quiet daemon over the desktop as it is, as a user's
# idle timeout would.
activate() {
  wait_until 60 "the daemon did not become idle" idle
  wait_until 60 "the desktop did not show again" desktop_shown
  "${as_user[@]}" xscreensaver-command -activate >/dev/null
}
# The screen after activation: the picture over most of it, characters
# over the rest. Black (the daemon's own screenshot black, or no picture)
# differs almost everywhere; before the characters come in, hardly at all.
# Two screenshots in a row, so that no moment of a paint passes for it.
in_picture_bounds() { [ "$1" -gt 2000 ] && [ "$1" -lt $((total * 45 / 100)) ]; }
earlier=0
picture_with_characters() {
  screenshot "$work/one.png"
  one="$(differing "$work/one.png")"
  in_picture_bounds "$earlier" && in_picture_bounds "$one" && return 0
  earlier="$one"
  return 1
}
# Characters moving change more than a few pixels, and far less than a
# screen that turns black or shows something else.
characters_moved() {  # before.png after.png
  moved="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
  [ "$moved" -gt 500 ] && [ "$moved" -lt $((total * 45 / 100)) ]
}
moved_since_one() {
  screenshot "$work/two.png"
  characters_moved "$work/one.png" "$work/two.png"
}

no_abnormal_end() {
  if grep -E "child pid [0-9]+ \([^)]*lumo\) exited abnormally" "$work/daemon.log"; then
    fail "the daemon logged an abnormal end of the hack"
  fi
}

# Two screens: one hack on each, each showing the picture with characters
# that move, both ended by one deactivation.
two_screens_case() {
  activate
  wait_until 60 "the daemon did not start a hack on each screen" launched 2
  local hacks=() screen
  mapfile -t hacks <"$home/launches"
  for ((screen = 0; screen < 2; ++screen)); do
    earlier=0
    on_screen() {
      screenshot "$work/one.png" "$screen"
      one="$(differing "$work/one.png")"
      in_picture_bounds "$earlier" && in_picture_bounds "$one" && return 0
      earlier="$one"
      return 1
    }
    within 20 on_screen || fail "screen $screen does not show the picture with characters ($one pixels differ)"
    moved_on_screen() {
      screenshot "$work/two.png" "$screen"
      characters_moved "$work/one.png" "$work/two.png"
    }
    within 30 moved_on_screen || fail "the characters on screen $screen stand still ($moved pixels changed)"
    echo "screen $screen: $one of $total pixels differ from the desktop"
  done
  [ "$(launches)" -eq 2 ] || fail "the hack was started $(launches) times for two screens"
  "${as_user[@]}" xscreensaver-command -deactivate >/dev/null
  all_gone() {
    local hack
    for hack in "${hacks[@]}"; do ! running "$hack" || return 1; done
  }
  # The two store the seed one after the other, each waiting for the disk
  # to have it, which on a busy disk takes a while.
  wait_until 5 "a hack still runs five seconds after -deactivate" all_gone
  no_abnormal_end
  echo "xscreensaver ran Lumo on both screens"
}
if [ "$screens" -eq 2 ]; then
  two_screens_case
  exit 0
fi

# Now and then the daemon itself saves a black screenshot of the desktop
# (a race of its own at blanking), and the picture is then rightly black:
# such an activation is tried again, up to three times.
for attempt in 1 2 3; do
  activate
  hack="$(started "$attempt")"
  launched_at=$SECONDS
  shown=false
  earlier=0
  within 20 picture_with_characters && shown=true
  echo "activation $attempt: $one of $total pixels differ from the desktop"
  # Long enough for a hack that dies or is started again to show.
  while [ $((SECONDS - launched_at)) -lt 4 ]; do sleep 0.2; done
  [ "$(launches)" -eq "$attempt" ] || fail "the hack was started $(launches) times in $attempt activations"
  running "$hack" || fail "the hack is no longer running"
  $shown && break
  [ "$one" -gt 2000 ] || break
  deactivate "$hack"
done
[ "$one" -gt 2000 ] || fail "no characters over the desktop ($one pixels differ)"
[ "$one" -lt $((total * 45 / 100)) ] || fail "the desktop picture is not under the characters ($one pixels differ)"
within 30 moved_since_one || fail "the characters stand still ($moved pixels changed)"

# The daemon's cycle ends the hack as a deactivation does, with SIGTERM, and
# logs how it ended: by that signal, a normal end for a hack.
"${as_user[@]}" xscreensaver-command -cycle >/dev/null
hack_end() { grep -F "child pid $hack (" "$work/daemon.log" | grep -F " exited "; }
hack_end_logged() { hack_end >/dev/null; }
wait_until 20 "the daemon logged no end of the hack after -cycle" hack_end_logged
hack_end | grep -q " exited normally" || fail "the daemon logged: $(hack_end)"
hack="$(started $((attempt + 1)))"
deactivate "$hack"

# Desktop grabs turned off: the picture must not appear (colour bars instead).
write_settings False
# A modification time in a later second, so the daemon reads the file again.
touch -d "@$(($(date +%s) + 2))" "$home/.xscreensaver"
activate
hack="$(started $((attempt + 2)))"
# Once the characters move, the hack has painted its picture under them
# (the screen turning black, or to the picture, changes most of it).
three_moved() {
  mv "$work/three.png" "$work/before.png"
  screenshot "$work/three.png"
  characters_moved "$work/before.png" "$work/three.png"
}
screenshot "$work/three.png"
wait_until 30 "the hack does not draw without desktop grabs" three_moved
three="$(differing "$work/three.png")"
echo "without desktop grabs: $three of $total pixels differ from the desktop"
[ "$three" -gt $((total * 70 / 100)) ] || fail "the desktop shows although grabDesktopImages is off ($three pixels differ)"
deactivate "$hack"
no_abnormal_end
echo "xscreensaver ran Lumo as a hack"
