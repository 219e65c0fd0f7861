#!/usr/bin/env bash
# Times start-up as a whole process, offscreen, on the large parish: the program until its main
# window has painted once, beside a bare Qt program that shows one window. Median of 10 runs.
#
#   bench/start/measure-startup.sh [BUILD_DIR]      (needs hyperfine)
set -euo pipefail
build=${1:-build}
command -v hyperfine >/dev/null || { echo "measure-startup: hyperfine is not installed" >&2; exit 2; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$build/vilmara" --sample-database "$folder/vilmara.dat" --size large >/dev/null
export QT_QPA_PLATFORM=offscreen
# Settings, layouts and drawn pictures of these runs stay in the temporary folder; the warm-up
# runs draw the pictures once, as the first start of the program does.
export XDG_CONFIG_HOME="$folder/config" XDG_CACHE_HOME="$folder/cache"
hyperfine --warmup 2 --runs 10 --export-json "$folder/times.json" \
  -n vilmara "$build/vilmara --app-folder $folder --exit-after-start" \
  -n bare "$build/bench/bare_window"
python3 - "$folder/times.json" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"median vilmara {runs['vilmara'] * 1000:.0f} ms, bare {runs['bare'] * 1000:.0f} ms, "
      f"ratio {runs['vilmara'] / runs['bare']:.2f}")
PY
