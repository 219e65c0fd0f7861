#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then the sanitizer build of the
# tests and the fuzz targets (scripts/ci-checks.sh). --quick runs the test suite only.
# Each step's wall time is printed as it ends, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
trap 'step_unfinished; steps_summary' EXIT
step packages scripts/install-deps.sh
step configure scripts/build.sh --configure
step "plain build" scripts/build.sh
export QT_QPA_PLATFORM=offscreen
step "test suite" ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
if [ "${1:-}" != "--quick" ]; then
  scripts/ci-checks.sh
fi
