#!/usr/bin/env bash
# Configures (once) and builds Vilmara with Ninja into build/. --configure only configures.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
[ "${1:-}" = "--configure" ] && exit 0
cmake --build build --parallel "$(nproc)"
