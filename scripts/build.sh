#!/usr/bin/env bash
# Configures (once) and builds Vilmara with Ninja into build/. --configure only configures.
set -euo pipefail
cd "$(dirname "$0")/.."
# Line tables (-g1) are what a backtrace needs; the full debug information took a quarter of
# the compile time. Configure a Debug build of your own to step through the code.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
fi
[ "${1:-}" = "--configure" ] && exit 0
cmake --build build --parallel "$(nproc)"
