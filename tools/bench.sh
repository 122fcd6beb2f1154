#!/usr/bin/env bash
# Builds the benchmarks in build-bench (Release) and runs every benchmark
# executable found there. Extra arguments go to each executable, e.g.
#   tools/bench.sh --benchmark_filter=Tick
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/lib/cmake-configure.sh
. tools/lib/cmake-configure.sh
cmake_configure build-bench -DCMAKE_BUILD_TYPE=Release -DLUMO_BUILD_BENCH=ON -DLUMO_BUILD_TESTS=OFF
cmake --build build-bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
status=0
found=0
while IFS= read -r executable; do
  found=1
  echo "== $(basename "$executable")"
  "$executable" "$@" || status=1
done < <(find build-bench/bench -maxdepth 1 -type f -perm -u+x | sort)
if [ "$found" = 0 ]; then
  echo "no benchmark executables in build-bench/bench" >&2
  exit 1
fi
exit $status
