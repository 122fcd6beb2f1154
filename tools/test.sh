#!/usr/bin/env bash
# Builds the saver and runs every test: the normal build, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and whatever extra
# suites tools/test.d/ holds (each a script NN-name.sh).
#   tools/test.sh --quick   only the normal build and the tests that need
#                           neither a display nor the long soak
#   tools/test.sh -j N      N jobs for every build and test run (default:
#                           $CMAKE_BUILD_PARALLEL_LEVEL, else every processor)
#
# Compiling is most of the time and the tests mostly wait for X, so the
# builds the later steps need (the sanitizer build and each suite's, which
# a suite makes when given --build-only) run in the background at the lowest
# priority while the tests in front run: the tests keep the processors they
# ask for, and their timing stays what it would be on an idle machine.
# Suites numbered below 30 have small builds and mostly wait (Wine), so they
# are built first and each runs beside the tests as soon as it is built, at
# the normal priority, its output shown at the end. The others keep every
# processor busy (the fuzz targets), so they are built after the sanitizer
# build and run after its tests, one after another. Each background build
# and suite writes its log to build/test-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: tools/test.sh [--quick] [-j N]" >&2; exit 2; }
quick=false
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=true ;;
    -j) [ $# -ge 2 ] || usage; jobs="$2"; shift ;;
    -j*) jobs="${1#-j}" ;;
    *) usage ;;
  esac
  shift
done
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || usage
# The suites of tools/test.d/ build with the same count.
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
started_at=$SECONDS
# A run that fails says how long it ran too.
say_failure() {
  [ "$1" = 0 ] || echo "tools/test.sh failed after $(( SECONDS - started_at )) s." >&2
}
trap 'say_failure $?' EXIT
tools/ensure-packages.sh

# Runs a step and says how long it took, so a slow step shows in the log.
timed() {
  local name="$1" started=$SECONDS
  shift
  "$@"
  echo "-- $name: $(( SECONDS - started )) s"
}

# shellcheck source=tools/lib/cmake-configure.sh
. tools/lib/cmake-configure.sh
configure_and_build() {
  local dir="$1"; shift
  cmake_configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
}

# The build's files reach the disk first: written back while the tests run,
# they would hold up the tests' own small writes (the settings store syncs
# each one), which several cases time.
run_tests() {
  sync
  ctest --test-dir "$1" --output-on-failure -j "$jobs" "${@:2}"
}

if $quick; then
  timed "build build" configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  timed "tests in build (no display, no soak)" run_tests build -LE 'x11|wayland|soak'
  echo "Quick tests passed (no display, no soak) in $(( SECONDS - started_at )) s."
  exit 0
fi

suites=(tools/test.d/*.sh)
early_suites=() late_suites=()
for suite in "${suites[@]}"; do
  number="$(basename "$suite")"
  number="${number%%-*}"
  if [ "$((10#$number))" -lt 30 ]; then early_suites+=("$suite"); else late_suites+=("$suite"); fi
done
logs=build/test-logs
mkdir -p "$logs"
rm -f "$logs"/*.done "$logs"/*.failed "$logs"/*.status
suite_name() { basename "$1" .sh; }

# The background builds, one after another at the lowest priority; each
# leaves <name>.done or <name>.failed beside its log.
background_builds() {
  renice -n 19 -p "$BASHPID" >/dev/null
  set +e
  build_step() {
    local name="$1"; shift
    if "$@" >"$logs/$name.log" 2>&1; then touch "$logs/$name.done"; else touch "$logs/$name.failed"; fi
  }
  local suite
  for suite in "${early_suites[@]}"; do build_step "$(suite_name "$suite")-build" "$suite" --build-only; done
  build_step build-asan configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_SANITIZE=ON
  for suite in "${late_suites[@]}"; do build_step "$(suite_name "$suite")-build" "$suite" --build-only; done
}

# Waits for one background build; shows the end of its log when it failed.
wait_for_build() {
  local name="$1" started=$SECONDS
  while [ ! -e "$logs/$name.done" ] && [ ! -e "$logs/$name.failed" ]; do
    kill -0 "$builder" 2>/dev/null || { echo "The background builds ended before $name." >&2; exit 1; }
    sleep 1
  done
  if [ -e "$logs/$name.failed" ]; then
    echo "The background build $name failed ($logs/$name.log):" >&2
    tail -60 "$logs/$name.log" >&2
    exit 1
  fi
  echo "-- waited $(( SECONDS - started )) s for $name"
}

# Each early suite, once built, at the normal priority; it leaves its output
# in <name>.log and its exit status and time in <name>.status.
run_early_suites_when_built() {
  set +e
  local suite name started
  for suite in "${early_suites[@]}"; do
    name="$(suite_name "$suite")"
    while [ ! -e "$logs/$name-build.done" ] && [ ! -e "$logs/$name-build.failed" ]; do
      kill -0 "$builder" 2>/dev/null || break
      sleep 1
    done
    [ -e "$logs/$name-build.done" ] || { echo "1 0" >"$logs/$name.status"; continue; }
    (
      started=$SECONDS
      "$suite" >"$logs/$name.log" 2>&1
      echo "$? $(( SECONDS - started ))" >"$logs/$name.status"
    ) &
  done
  wait
}

# Shows each early suite's output in name order; fails when one failed.
report_early_suites() {
  local suite name status seconds
  for suite in "${early_suites[@]}"; do
    name="$(suite_name "$suite")"
    wait_for_build "$name-build"
    while [ ! -e "$logs/$name.status" ]; do sleep 1; done
    read -r status seconds <"$logs/$name.status"
    echo "== $suite"
    cat "$logs/$name.log"
    [ "$status" -eq 0 ] || { echo "$suite failed." >&2; exit 1; }
    echo "-- $suite: $seconds s"
  done
}

# In a process group of its own, so that a failure in front ends it whole.
set -m
background_builds </dev/null &
builder=$!
run_early_suites_when_built </dev/null &
suite_runner=$!
set +m
trap 'say_failure $?; kill -- -"$builder" -"$suite_runner" 2>/dev/null || true' EXIT

timed "build build" configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
timed "tests in build" run_tests build

wait_for_build build-asan
# Optimised, so the long soak test stays quick under the sanitizers.
timed "tests in build-asan" run_tests build-asan

report_early_suites
for suite in "${late_suites[@]}"; do
  wait_for_build "$(suite_name "$suite")-build"
  echo "== $suite"
  timed "$suite" "$suite"
done
wait "$builder" "$suite_runner"
trap - EXIT
echo "All tests passed in $(( SECONDS - started_at )) s."
