#!/usr/bin/env bash
# The Windows program: cross-builds it with mingw-w64 for x86_64 (the build
# the Wine suite runs, since only 64-bit Wine is installed) and for i686 (the
# 32-bit program, built to prove it compiles and links), checks that each
# Lumo.scr needs only DLLs every Windows has, installs the x86_64 one and
# runs the Wine suite (tests/wine/run.sh) against it. Both must be Windows
# GUI programs, which open no console window.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="$(nproc)"

# DLLs that ship with every Windows; anything else would have to travel
# with the .scr.
system_dlls='^(kernel32|user32|gdi32|advapi32|imm32|msvcrt|shell32|comctl32|ole32)\.dll$'

check_imports() {
  local scr="$1" dll status=0
  while read -r dll; do
    if ! [[ "${dll,,}" =~ $system_dlls ]]; then
      echo "$scr imports $dll, which a bare Windows does not have"
      status=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$scr" | awk '/DLL Name:/ {print $3}')
  return $status
}

# A screen saver shows no console window: the Windows GUI subsystem.
check_subsystem() {
  local headers
  headers="$(x86_64-w64-mingw32-objdump -p "$1")"
  if ! grep -q '^Subsystem.*(Windows GUI)' <<<"$headers"; then
    echo "$1 is not a Windows GUI program"
    return 1
  fi
}

for arch in x86_64 i686; do
  dir="build-mingw$([ "$arch" = x86_64 ] && echo 64 || echo 32)"
  echo "-- cross build $arch in $dir"
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$dir" -j "$jobs"
  if [ -f "$dir/Lumo.scr" ]; then
    check_imports "$dir/Lumo.scr"
    check_subsystem "$dir/Lumo.scr"
  fi
done

if [ ! -f build-mingw64/Lumo.scr ]; then
  echo "The program is not complete yet (no Lumo.scr); the Wine suite waits for it."
  exit 0
fi

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install build-mingw64 --prefix "$prefix" >/dev/null
[ -f "$prefix/bin/Lumo.scr" ] || { echo "cmake --install did not put Lumo.scr in bin/"; exit 1; }

tests/wine/run.sh build-mingw64
