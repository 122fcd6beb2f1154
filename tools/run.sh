#!/usr/bin/env bash
# Builds the saver (installing what is missing) and runs it: on your display
# when there is one, else as a recorded demo (tools/demo.sh). Only the
# program is built; tools/test.sh builds the tests in the same tree.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh
# shellcheck source=tools/lib/cmake-configure.sh
. tools/lib/cmake-configure.sh
cmake_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target lumo-saver
if [ -n "${DISPLAY:-}" ]; then
  exec build/lumo-saver /s
fi
exec tools/demo.sh
