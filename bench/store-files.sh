#!/usr/bin/env bash
# Wall time and peak memory of one run of the program that only reads and
# stores its seed (an unrecognised switch, /x), over stores of several
# sizes, each in a private XDG_CONFIG_HOME:
#   bench/store-files.sh [build-folder]      (default: build)
# Target: the 16 MB file of blank lines in under 0.5 s and under 100 MB.
# Needs GNU time (/usr/bin/time, Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
saver="$build/lumo-saver"
[ -x "$saver" ] || { echo "no $saver; build it first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

home="$(mktemp -d /tmp/lumo-store-files-XXXXXX)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/lumo-saver"
store="$home/lumo-saver/user.reg"
section='REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n'

make_store() {  # kind bytes
  case "$1" in
    normal) printf "$section"'"LumoCount"=dword:00000003\n"RandomSeed"=hex:4e,04,00,00\n' >"$store" ;;
    blank) { printf "$section"; head -c "$2" /dev/zero | tr '\0' '\n'; } >"$store" ;;
  esac
}

printf '%-28s %10s %12s\n' store seconds "peak RSS"
for store_case in normal:0 blank:1000000 blank:16777000; do
  kind="${store_case%%:*}"
  bytes="${store_case##*:}"
  make_store "$kind" "$bytes"
  label="$kind $(stat -c %s "$store") bytes"
  result="$(XDG_CONFIG_HOME="$home" /usr/bin/time -f '%e %M' "$saver" /x 2>&1 >/dev/null | tail -1)"
  printf '%-28s %10s %9s KB\n' "$label" "${result% *}" "${result#* }"
done
