#!/usr/bin/env bash
# Builds the saver and runs every test: the normal build, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and whatever extra
# suites tools/test.d/ holds (each a script run in name order).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh
jobs="$(nproc)"

build_and_test() {
  local dir="$1"; shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Optimised, so the long soak test stays quick under the sanitizers.
build_and_test build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_SANITIZE=ON

for suite in tools/test.d/*.sh; do
  [ -e "$suite" ] || continue
  echo "== $suite"
  "$suite"
done
echo "All tests passed."
