#!/usr/bin/env bash
# Builds the saver (installing what is missing) and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/lumo-saver ]; then
  echo "Built the libraries; the saver itself is not ready yet."
  exit 0
fi
if [ -n "${DISPLAY:-}" ]; then
  exec build/lumo-saver /s
fi
exec tools/demo.sh
