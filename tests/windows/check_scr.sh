#!/usr/bin/env bash
# Checks a built Lumo.scr the way the loader of Windows XP meets it, from
# its PE headers alone (objdump of binutils-mingw-w64):
#  - a Windows GUI program, which opens no console window;
#  - subsystem and operating-system versions XP accepts (5.1, and 5.2 for
#    its x64 edition, the first 64-bit Windows);
#  - every imported function listed in xp_imports.txt as present on XP, so
#    the file needs nothing a bare Windows XP lacks;
#  - with --stripped: no debug sections and no symbol table.
#
#   check_scr.sh [--stripped] <Lumo.scr>
#   check_scr.sh --self-test      (the import check on known good and bad lines)
#
# Prints one line per problem and fails when there is any.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
allowlist="$here/xp_imports.txt"
objdump=x86_64-w64-mingw32-objdump   # reads 32- and 64-bit PE files alike

# "DLL function" for every function the file imports by name.
imports_of() {
  "$objdump" -p "$1" | awk '
    /^The Import Tables/ { in_imports = 1 }
    /^The Export Tables|^PE File Base Relocations|^The .rsrc/ { in_imports = 0 }
    in_imports && /DLL Name:/ { dll = $3; next }
    in_imports && dll != "" && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print dll, $3 }'
}

# Reads "DLL function" lines and names each one that Windows XP lacks or
# that the allowlist does not know. DLL names compare without case.
check_imports() {
  awk -v allowlist="$allowlist" '
    BEGIN {
      rank["2000"] = 1; rank["XP"] = 2; rank["Vista"] = 3; rank["7"] = 4; rank["8"] = 5; rank["10"] = 6
      while ((getline line < allowlist) > 0) {
        sub(/#.*/, "", line)
        if (split(line, field) < 3) continue
        if (!(field[3] in rank)) { print "xp_imports.txt: unknown Windows \"" field[3] "\""; bad = 1 }
        first[tolower(field[1]) " " field[2]] = field[3]
      }
    }
    {
      key = tolower($1) " " $2
      if (!(key in first)) { print $1 " " $2 ": not in xp_imports.txt (check its documented minimum first)"; bad = 1 }
      else if (rank[first[key]] > rank["XP"]) { print $1 " " $2 ": needs Windows " first[key] ", later than XP"; bad = 1 }
    }
    END { exit bad }'
}

header_value() {
  awk -v name="$2" '$1 == name { print $2; exit }' <<<"$1"
}

# Windows XP is 5.1; its x64 edition, the first 64-bit one, is 5.2.
check_headers() {
  local scr="$1" headers status=0 kind major minor limit=501 name="Windows XP"
  headers="$("$objdump" -p "$scr")"
  if grep -q 'file format pei-x86-64' <<<"$headers"; then
    limit=502 name="Windows XP x64"
  fi
  if ! grep -q '^Subsystem.*(Windows GUI)' <<<"$headers"; then
    echo "$scr is not a Windows GUI program"
    status=1
  fi
  for kind in Subsystem OSystem; do
    major="$(header_value "$headers" "Major${kind}Version")"
    minor="$(header_value "$headers" "Minor${kind}Version")"
    if [ -z "$major" ] || [ $((major * 100 + minor)) -gt $limit ]; then
      echo "$scr asks for $kind version ${major:-?}.${minor:-?}, later than $name"
      status=1
    fi
  done
  return $status
}

check_stripped() {
  local scr="$1" status=0
  if "$objdump" -h "$scr" | grep -q '\.debug_'; then
    echo "$scr has debug sections"
    status=1
  fi
  if "$objdump" -f "$scr" | grep -q 'HAS_SYMS'; then
    echo "$scr has a symbol table"
    status=1
  fi
  return $status
}

# Lines the import check must pass and must refuse.
self_test() {
  local line expected actual status=0
  while IFS='|' read -r expected line; do
    if check_imports <<<"$line" >/dev/null; then actual=pass; else actual=fail; fi
    if [ "$actual" != "$expected" ]; then
      echo "import check: \"$line\" should $expected"
      status=1
    fi
  done <<'CASES'
pass|KERNEL32.dll CloseHandle
pass|kernel32.dll CloseHandle
pass|USER32.dll WINNLSEnableIME
fail|KERNEL32.dll GetTickCount64
fail|KERNEL32.dll NoSuchFunction
fail|USER32.dll CloseHandle
CASES
  [ $status -eq 0 ] && echo "import check self-test ok"
  return $status
}

stripped=false
case "${1:-}" in
  --self-test) self_test; exit ;;
  --stripped) stripped=true; shift ;;
esac
scr="${1:?usage: check_scr.sh [--stripped] <Lumo.scr> | --self-test}"
[ -f "$scr" ] || { echo "no such file: $scr"; exit 1; }

status=0
check_headers "$scr" || status=1
imports="$(imports_of "$scr")"
if [ -z "$imports" ]; then
  echo "$scr: no imports found (objdump's output changed?)"
  status=1
fi
check_imports <<<"$imports" || status=1
if $stripped; then check_stripped "$scr" || status=1; fi
[ $status -eq 0 ] && echo "$scr: ok for Windows XP and later"
exit $status
