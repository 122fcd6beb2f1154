#!/usr/bin/env bash
# Builds the saver and runs every test: the normal build, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and whatever extra
# suites tools/test.d/ holds (each a script run in name order).
#   tools/test.sh --quick   only the normal build and the tests that need
#                           neither a display nor the long soak
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: tools/test.sh [--quick]" >&2; exit 2 ;;
esac
tools/ensure-packages.sh
jobs="$(nproc)"

# Runs a step and says how long it took, so a slow step shows in the log.
timed() {
  local name="$1" started=$SECONDS
  shift
  "$@"
  echo "-- $name: $(( SECONDS - started )) s"
}

build_and_test() {
  local dir="$1"; shift
  local ctest_args=()
  if [ "${1:-}" = --only ]; then ctest_args=(-LE "$2"); shift 2; fi
  cmake -S . -B "$dir" "$@"
  timed "build $dir" cmake --build "$dir" -j "$jobs"
  timed "tests in $dir" ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${ctest_args[@]}"
}

if $quick; then
  build_and_test build --only 'x11|soak' -DCMAKE_BUILD_TYPE=RelWithDebInfo
  echo "Quick tests passed (no display, no soak)."
  exit 0
fi

build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Optimised, so the long soak test stays quick under the sanitizers.
build_and_test build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_SANITIZE=ON

for suite in tools/test.d/*.sh; do
  echo "== $suite"
  timed "$suite" "$suite"
done
echo "All tests passed."
