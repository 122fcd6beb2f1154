#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows suite: runs a cross-built Lumo.scr under Wine on a private
# Xvfb display and checks what a user of each mode sees.
#
#   tests/wine/run.sh <build folder of the x86_64 Windows build>
#
# It makes its own Wine prefix and X server in a temporary folder, removes
# them when it ends (also on failure) and prints "N passed, N failed".
set -uo pipefail
build="$(cd "${1:?usage: run.sh <windows build folder>}" && pwd)"
saver="$build/Lumo.scr"
host="$build/tests/wine/preview_host.exe"
probe="$build/tests/wine/resource_probe.exe"
for file in "$saver" "$host" "$probe"; do
  [ -f "$file" ] || { echo "missing $file" >&2; exit 1; }
done
here="$(cd "$(dirname "$0")" && pwd)"

# UTF-8 for the Japanese window names and registry values on command lines.
export LC_ALL=C.UTF-8
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY

echo "-- creating the Wine prefix"
if ! timeout 300 wineboot -i >"$scratch/wineboot.log" 2>&1; then
  echo "wineboot failed" >&2
  tail -20 "$scratch/wineboot.log" >&2
  exit 1
fi
wineserver -w
# One server for the whole run, so each program starts quickly.
wineserver -p
# As on a Windows with East Asian fonts: Japanese text in the default UI
# font falls back to a Japanese font, and the dialog's font name finds one.
# The name is not ASCII, so it goes in a UTF-16 .reg file, as regedit wants.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  /v Tahoma /t REG_MULTI_SZ /d 'ipag.ttf,IPAGothic' /f >/dev/null 2>&1
printf '\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n%s\r\n%s\r\n' \
  '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' '"ＭＳ Ｐゴシック"="IPAPGothic"' |
  iconv -f UTF-8 -t UTF-16LE >"$scratch/fonts.reg"
wine regedit /S "$(winepath -w "$scratch/fonts.reg")" >/dev/null 2>&1

source "$here/wine_checks.sh"
source "$here/wine_cases.sh"

passed=0
failed=0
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
