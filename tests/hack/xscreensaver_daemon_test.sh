#!/usr/bin/env bash
# xscreensaver_daemon_test.sh PROGRAM SOURCE-FOLDER: Debian's xscreensaver,
# run as an unprivileged user (it runs no hacks as root) on a private Xvfb
# with a ~/.xscreensaver of its own that selects Lumo, activated and
# deactivated with xscreensaver-command:
# - the hack is started once, not again and again;
# - the screen shows the desktop picture painted before, with characters
#   over it that move; with grabDesktopImages off the picture is not there;
# - after -deactivate the hack is gone within a second.
set -euo pipefail
program="$1"
source_folder="$2"
fail() { echo "FAIL: $*" >&2; [ -z "${work:-}" ] || tail -n 20 "$work/daemon.log" >&2 || true; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "needs root, to run the daemon as another user"; exit 77; }
command -v xscreensaver >/dev/null || { echo "xscreensaver is not installed"; exit 77; }

user=nobody
group="$(id -gn "$user")"
work="$(mktemp -d)"
chmod 755 "$work"
xvfb_pid=""
daemon_pid=""
desktop_pid=""
cleanup() {
  [ -z "$desktop_pid" ] || kill "$desktop_pid" 2>/dev/null || true
  [ -z "$daemon_pid" ] || kill "$daemon_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  sleep 0.2
  [ -n "${LUMO_KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

width=800
height=600
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
"$source_folder/tools/paint-desktop.sh" "$width" "$height" "$work/desktop.png"
# The root's picture alone may not outlive the program that set it once
# the screen is exposed again; a window showing it stays, as a desktop does.
display -geometry +0+0 -borderwidth 0 -immutable "$work/desktop.png" &
desktop_pid=$!
for _ in $(seq 100); do
  import -window root "$work/root.png"
  [ "$(compare -metric AE -fuzz 3% "$work/root.png" "$work/desktop.png" null: 2>&1 || true)" = 0 ] && break
  sleep 0.1
done

home="$work/home"
mkdir -p "$home/bin"
cp "$program" "$home/bin/lumo"
# Each start of the hack leaves its process id in launches.
cat >"$home/bin/lumo-logged" <<SCRIPT
#!/bin/sh
echo \$\$ >>"$home/launches"
exec "$home/bin/lumo" "\$@"
SCRIPT
chmod 755 "$home/bin/lumo" "$home/bin/lumo-logged"
write_settings() {  # grabDesktopImages value
  cat >"$home/.xscreensaver" <<SETTINGS
mode: one
selected: 0
timeout: 1:00:00
lock: False
fade: False
unfade: False
splash: False
grabDesktopImages: $1
chooseRandomImages: False
programs: $home/bin/lumo-logged --root --count 9
SETTINGS
}
write_settings True
touch "$home/launches"
chown -R "$user:$group" "$home"

as_user() {
  setpriv --reuid="$user" --regid="$group" --clear-groups \
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$DISPLAY" PATH="$PATH" "$@"
}
as_user xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
daemon_pid=$!
for _ in $(seq 100); do as_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done
as_user xscreensaver-command -time >/dev/null 2>&1 || fail "the daemon did not come up"
# Activated while it still starts its helpers, the daemon may save a black
# screenshot of the desktop; let it settle first.
sleep 2

launches() { grep -c . "$home/launches" || true; }
# Waits for the n-th start and prints its process id.
started() {
  for _ in $(seq 100); do
    [ "$(launches)" -ge "$1" ] && { sed -n "${1}p" "$home/launches"; return; }
    sleep 0.1
  done
  fail "the hack was not started (${1}th time)"
}
# Pixels of a screenshot that differ from the painted desktop.
differing() { compare -metric AE -fuzz 3% "$1" "$work/desktop.png" null: 2>&1 || true; }
screenshot() { import -window root "$1"; }
# A process that ended but is not reaped yet (a zombie) counts as gone.
running() { [ -r "/proc/$1/stat" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
gone_within_a_second() {
  for _ in $(seq 20); do running "$1" || return 0; sleep 0.05; done
  return 1
}

total=$((width * height))
# Now and then the daemon itself saves a black screenshot of the desktop
# (a race of its own at blanking), and the picture is then rightly black:
# such an activation is tried again, up to three times.
for attempt in 1 2 3; do
  as_user xscreensaver-command -activate >/dev/null
  hack="$(started "$attempt")"
  sleep 4
  [ "$(launches)" -eq "$attempt" ] || fail "the hack was started $(launches) times in $attempt activations"
  running "$hack" || fail "the hack is no longer running"
  for _ in $(seq 10); do
    screenshot "$work/one.png"
    one="$(differing "$work/one.png")"
    [ "$one" -lt $((total * 45 / 100)) ] && break
    sleep 0.5
  done
  echo "activation $attempt: $one of $total pixels differ from the desktop"
  [ "$one" -lt $((total * 45 / 100)) ] && break
  as_user xscreensaver-command -deactivate >/dev/null
  gone_within_a_second "$hack" || fail "the hack still runs a second after -deactivate"
done
[ "$one" -gt 2000 ] || fail "no characters over the desktop ($one pixels differ)"
[ "$one" -lt $((total * 45 / 100)) ] || fail "the desktop picture is not under the characters ($one pixels differ)"
sleep 1
screenshot "$work/two.png"
moved="$(compare -metric AE "$work/one.png" "$work/two.png" null: 2>&1 || true)"
[ "$moved" -gt 500 ] || fail "the characters stand still ($moved pixels changed)"

as_user xscreensaver-command -deactivate >/dev/null
gone_within_a_second "$hack" || fail "the hack still runs a second after -deactivate"

# Desktop grabs turned off: the picture must not appear (colour bars instead).
write_settings False
chown "$user:$group" "$home/.xscreensaver"
sleep 1.1  # a new modification time, so the daemon reads the file again
touch "$home/.xscreensaver"
as_user xscreensaver-command -activate >/dev/null
hack="$(started $((attempt + 1)))"
sleep 3
for _ in $(seq 20); do
  screenshot "$work/three.png"
  three="$(differing "$work/three.png")"
  [ "$three" -gt $((total * 70 / 100)) ] && break
  sleep 0.5
done
echo "without desktop grabs: $three of $total pixels differ from the desktop"
[ "$three" -gt $((total * 70 / 100)) ] || fail "the desktop shows although grabDesktopImages is off ($three pixels differ)"
as_user xscreensaver-command -deactivate >/dev/null
gone_within_a_second "$hack" || fail "the hack still runs a second after -deactivate"
echo "xscreensaver ran Lumo as a hack"
