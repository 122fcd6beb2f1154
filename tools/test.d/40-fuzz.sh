#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side, each
# for a short while over its regression corpus in tests/data/fuzz/<name>/;
# new inputs that raise coverage go to a scratch folder, crashes fail the run.
# With --build-only it stops once they are built.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${LUMO_FUZZ_SECONDS:-20}"
# shellcheck source=tools/lib/cmake-configure.sh
. tools/lib/cmake-configure.sh
CC=clang CXX=clang++ cmake_configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON -DLUMO_BUILD_TESTS=OFF
names=()
for source in tests/fuzz/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  names+=("${name#fuzz_}")
done
cmake --build build-fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${names[@]/#/fuzz_}"
[ "${1:-}" = --build-only ] && exit 0

export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
scratch="$(mktemp -d)"
declare -A running=()
trap 'kill "${running[@]}" 2>/dev/null || true; rm -rf "$scratch"' EXIT

echo "-- fuzzing ${names[*]} for ${seconds}s each, side by side"
for name in "${names[@]}"; do
  mkdir -p "$scratch/$name"
  build-fuzz/tests/fuzz/"fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$scratch/$name-" "$scratch/$name" "tests/data/fuzz/$name" >"$scratch/$name.log" 2>&1 &
  running[$name]=$!
done

status=0
for name in "${names[@]}"; do
  if ! wait "${running[$name]}"; then
    echo "fuzz target $name failed:"
    tail -40 "$scratch/$name.log"
    ls "$scratch"/"$name"-* 2>/dev/null | while read -r crash; do
      echo "crash input: $(od -An -tx1 "$crash" | head -5)"
    done
    status=1
  fi
done
exit $status
