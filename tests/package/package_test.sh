#!/usr/bin/env bash
# package_test.sh BUILD-FOLDER VERSION [release|sanitized]: makes the .deb with cpack and checks
# it: the file name, the control fields, every file under /usr and nothing
# else (no maintainer scripts, no conffiles), the hack's link, lintian (no
# tag at all, pedantic and informational ones included) and
# desktop-file-validate (no error or warning) on it, and that the program
# unpacked from it runs as a hack and ends by SIGTERM.
set -euo pipefail
build="$1"
version="$2"
kind="${3:-release}"
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tools/lib/private-xvfb.sh
. "$(dirname "$0")/../../tools/lib/private-xvfb.sh"
for tool in dpkg-shlibdeps lintian desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "$tool missing (tools/ensure-packages.sh installs it)"; exit 77; }
done

work="$(mktemp -d)"
xvfb_pid=""
saver_pid=""
cleanup() {
  [ -z "$saver_pid" ] || kill "$saver_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
arch="$(dpkg --print-architecture)"
deb="$work/out/lumo-saver_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; made: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumo-saver ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Recommends)" = fonts-ipafont-gothic ] || fail "Recommends: $(field Recommends)"
[ "$(field Suggests)" = xscreensaver ] || fail "Suggests: $(field Suggests)"
[ "$(field Maintainer)" = "The Lumo authors <lumo@example.org>" ] || fail "Maintainer: $(field Maintainer)"
# Worked out by dpkg-shlibdeps from the program's own libraries.
for library in libc6 libx11-6 libxext6 libxft2 libfontconfig1; do
  field Depends | grep -q "\b$library\b" || fail "Depends lacks $library: $(field Depends)"
done

# Only data and md5sums: no script that could touch a user's files.
control="$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')"
[ "$control" = "control md5sums " ] || fail "control archive holds: $control"

listing="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/lumo-saver ./usr/share/xscreensaver/config/lumo.xml \
    ./usr/share/applications/screensavers/lumo.desktop ./usr/share/man/man6/lumo-saver.6.gz \
    ./usr/share/doc/lumo-saver/copyright ./usr/share/doc/lumo-saver/changelog.gz; do
  grep -q " $path\$" <<<"$listing" || fail "missing $path"
done
grep -q " ./usr/libexec/xscreensaver/lumo -> ../../bin/lumo-saver\$" <<<"$listing" || fail "no hack link"
outside="$(awk '{print $6}' <<<"$listing" | grep -v -e '^\./$' -e '^\./usr/' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"

# Every tag lintian gives fails the test, the pedantic and informational
# ones too (the hardening notes are among those): none is expected. A note
# that has to stay goes into this list, with its reason.
allowed_tags=()
# A sanitizer build leaves out the fortified calls (see CMakeLists.txt).
[ "$kind" = release ] || allowed_tags+=(hardening-no-fortify-functions)
lintian --pedantic --display-info --display-experimental "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian failed"; }
tags="$(grep -E '^[EWIPX]: ' "$work/lintian.log" || true)"
for tag in "${allowed_tags[@]}"; do tags="$(grep -vF " $tag" <<<"$tags" || true)"; done
[ -z "$tags" ] || fail "lintian: $tags"

dpkg-deb -x "$deb" "$work/root"
doc="$work/root/usr/share/doc/lumo-saver"
grep -qx 'License: Expat' "$doc/copyright" || fail "copyright: $(cat "$doc/copyright")"
grep -qx ' Permission is hereby granted, free of charge, to any person obtaining a copy' "$doc/copyright" ||
  fail "copyright lacks the licence's terms"
zcat "$doc/changelog.gz" | head -n 1 | grep -qx "lumo-saver ($version) unstable; urgency=medium" ||
  fail "changelog: $(zcat "$doc/changelog.gz" | head -n 1)"
# Errors and warnings fail; hints are listed only (see lumo.desktop for its one).
desktop="$work/root/usr/share/applications/screensavers/lumo.desktop"
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/desktop.log")"
! grep -E ': (error|warning): ' "$work/desktop.log" || fail "desktop-file-validate: $(cat "$work/desktop.log")"
grep -q '^Exec=/usr/libexec/xscreensaver/lumo --root$' "$work/root/usr/share/applications/screensavers/lumo.desktop" ||
  fail "desktop entry: $(grep Exec "$work/root/usr/share/applications/screensavers/lumo.desktop")"
grep -q '<command arg="--root"/>' "$work/root/usr/share/xscreensaver/config/lumo.xml" || fail "lumo.xml"
# The settings page's choices of the characters' size, each an option the program takes.
xmllint --noout "$work/root/usr/share/xscreensaver/config/lumo.xml" || fail "lumo.xml is not well-formed"
for scale in 1 2 3 4; do
  grep -q "arg-set=\"--scale $scale\"" "$work/root/usr/share/xscreensaver/config/lumo.xml" || fail "lumo.xml: no --scale $scale"
done
hack="$work/root/usr/libexec/xscreensaver/lumo"
[ "$("$hack" --version)" = "lumo $version" ] || fail "--version says: $("$hack" --version)"

# A short run as a hack on the root of a private server, ended as the daemon ends it.
start_private_xvfb 800 600 "$work" || fail "Xvfb did not start"
mkdir -p "$work/home"
env -u XSCREENSAVER_WINDOW HOME="$work/home" \
  XDG_CONFIG_HOME="$work/home" "$hack" --root --count 3 &
saver_pid=$!
sleep 2
kill -0 "$saver_pid" 2>/dev/null || fail "the unpacked program did not keep running"
kill -TERM "$saver_pid"
status=0
wait "$saver_pid" || status=$?
saver_pid=""
# A hack ends by the signal it was sent (128 + 15), once the seed is stored.
[ "$status" -eq 143 ] || fail "exit status $status on SIGTERM"
grep -q '"RandomSeed"=hex:' "$work/home/lumo-saver/user.reg" || fail "no seed stored"
echo "package ok: $(basename "$deb")"
