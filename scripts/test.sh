#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then the sanitizer build of the
# tests and the fuzz targets (scripts/ci-checks.sh). --quick runs the test suite only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
suite_start=$SECONDS
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
echo "== test suite: $((SECONDS - suite_start)) s"
if [ "${1:-}" != "--quick" ]; then
  scripts/ci-checks.sh
fi
