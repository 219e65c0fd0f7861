#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vilmara. Extra arguments go to the program,
# for example: scripts/run.sh --app-folder ~/parish
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/vilmara "$@"
