#!/usr/bin/env bash
# The Windows program: cross-builds it with mingw-w64 for x86_64 and for
# i686 (the 32-bit file is the one we hand out), checks that each Lumo.scr
# is a GUI program that Windows XP and later load (tests/windows/
# check_scr.sh), makes each release archive with CPack and checks it
# (tests/windows/check_release.sh), then runs the Wine suite
# (tests/wine/run.sh) on what each archive holds, the two side by side. With
# --build-only it stops after the builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# shellcheck source=tools/lib/cmake-configure.sh
. tools/lib/cmake-configure.sh
tests/windows/check_scr.sh --self-test

for arch in x86_64 i686; do
  dir="build-mingw$([ "$arch" = x86_64 ] && echo 64 || echo 32)"
  echo "-- cross build $arch in $dir"
  cmake_configure "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$dir" -j "$jobs"
  tests/windows/check_scr.sh "$dir/Lumo.scr"
done
[ "${1:-}" = --build-only ] && exit 0

releases="$(mktemp -d)"
trap 'rm -rf "$releases"' EXIT
for bits in 64 32; do
  tests/windows/check_release.sh "build-mingw$bits" "$releases/$bits"
done
# The Wine suites side by side, each with its own prefix and X server: the
# whole suite for each file, and the 32-bit file, the one we hand out, on a
# 4K screen.
declare -A suite_pid=() suite_title=([64]="64-bit" [32]="32-bit" [32-4k]="32-bit, 4K screen")
for bits in 64 32; do
  tests/wine/run.sh "build-mingw$bits" "$releases/$bits"/Lumo-*-win$bits >"$releases/wine$bits.log" 2>&1 &
  suite_pid[$bits]=$!
done
LUMO_WINE_SCREEN=3840x2160 LUMO_WINE_CASES=scale_on_4k tests/wine/run.sh build-mingw32 "$releases/32"/Lumo-*-win32 \
  >"$releases/wine32-4k.log" 2>&1 &
suite_pid[32-4k]=$!
status=0
for suite in 64 32 32-4k; do
  wait "${suite_pid[$suite]}" || status=1
  echo "-- Wine suite, ${suite_title[$suite]}"
  cat "$releases/wine$suite.log"
done
exit $status
