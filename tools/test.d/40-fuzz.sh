#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while
# over its regression corpus in tests/data/fuzz/<name>/; new inputs that
# raise coverage go to a scratch folder, crashes fail the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${LUMO_FUZZ_SECONDS:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMO_FUZZ=ON -DLUMO_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"

export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for target in build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  name="${name#fuzz_}"
  corpus="tests/data/fuzz/$name"
  mkdir -p "$scratch/$name"
  echo "-- fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$scratch/$name-" "$scratch/$name" "$corpus" >"$scratch/$name.log" 2>&1; then
    echo "fuzz target $name failed:"
    tail -40 "$scratch/$name.log"
    ls "$scratch"/"$name"-* 2>/dev/null | while read -r crash; do
      echo "crash input: $(od -An -tx1 "$crash" | head -5)"
    done
    status=1
  fi
done
exit $status
