#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows suite: runs a cross-built Lumo.scr under Wine on a private
# Xvfb display and checks what a user of each mode sees.
#
#   tests/wine/run.sh <Windows build folder> [<release folder>]
#
# The build folder (x86_64 or i686) gives the suite's own programs; the
# saver and the Wine font settings it imports (wine-japanese-fonts.reg) come
# from the release folder, an unpacked release archive, or else from the
# build folder. It makes its own Wine prefix and X server in a temporary
# folder, removes them when it ends (also on failure) and prints
# "N passed, N failed". LUMO_WINE_SCREEN (WxH, 1024x768 unless set) sizes
# the X screen; LUMO_WINE_CASES (names, space-separated) runs only those
# cases, among them the ones that need a screen of their own (wine_cases.sh).
set -uo pipefail
build="$(cd "${1:?usage: run.sh <windows build folder> [<release folder>]}" && pwd)"
release="$(cd "${2:-$build}" && pwd)"
saver="$release/Lumo.scr"
fonts="$release/wine-japanese-fonts.reg"
host="$build/tests/wine/preview_host.exe"
probe="$build/tests/wine/resource_probe.exe"
font_probe="$build/tests/wine/font_probe.exe"
for file in "$saver" "$fonts" "$host" "$probe" "$font_probe"; do
  [ -f "$file" ] || { echo "missing $file" >&2; exit 1; }
done
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/lib/private-xvfb.sh
. "$here/../../tools/lib/private-xvfb.sh"

# UTF-8 for the Japanese window names and registry values on command lines.
export LC_ALL=C.UTF-8
# The prefix in memory where it can be: making three at once on the disk
# would hold up every other program's writes to it.
scratch_parent=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch="$(mktemp -d -p "$scratch_parent")"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

screen_size="${LUMO_WINE_SCREEN:-1024x768}"
start_private_xvfb "${screen_size%x*}" "${screen_size#*x}" "$scratch" || exit 1

echo "-- creating the Wine prefix"
if ! timeout 300 wineboot -i >"$scratch/wineboot.log" 2>&1; then
  echo "wineboot failed" >&2
  tail -20 "$scratch/wineboot.log" >&2
  exit 1
fi
wineserver -w
# One server for the whole run, so each program starts quickly.
wineserver -p
# As on a Windows with East Asian fonts: the settings a Wine user imports
# from the release, as its README.txt tells.
(cd "$(dirname "$fonts")" && wine regedit "$(basename "$fonts")") >/dev/null 2>&1
if ! wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma 2>/dev/null |
    grep -q 'ipag\.ttf,IPAGothic' ||
  ! wine reg query 'HKCU\Software\Wine\Fonts\Replacements' 2>/dev/null | grep -q 'IPAPGothic'; then
  echo "importing $fonts did not set the font settings" >&2
  exit 1
fi

source "$here/wine_checks.sh"
source "$here/wine_cases.sh"

passed=0
failed=0
# shellcheck disable=SC2206 # the names, split at blanks
[ -z "${LUMO_WINE_CASES:-}" ] || wine_cases=($LUMO_WINE_CASES)
for case in "${wine_cases[@]}"; do
  echo "-- $case"
  # Not inside a condition, where -e would be ignored.
  ( set -e; [ -n "${LUMO_WINE_TRACE:-}" ] && set -x; "case_$case" )
  status=$?
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $case"
    failed=$((failed + 1))
  fi
  stop_saver_processes
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
