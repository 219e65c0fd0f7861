#!/usr/bin/env bash
# Times scripts/test.sh step by step on clean clones of the committed state, as CI runs it:
# first with an empty compiler cache, then in a clone in another folder with the cache the
# first run filled. Prints the step times of both runs; the logs stay in the folder it names.
#   scripts/build-times.sh            both runs
#   scripts/build-times.sh --warm     only the second kind, on the machine's own cache
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
work="$(mktemp -d)"
echo "== logs in $work"

run() {
  local label="$1" folder="$2"
  git clone -q "$source" "$folder"
  if ! (cd "$folder" && scripts/test.sh) > "$folder.log" 2>&1; then
    tail -n 60 "$folder.log"
    echo "== $label: scripts/test.sh failed (log: $folder.log)"
    exit 1
  fi
  echo "== $label"
  sed -n '/^== step times/,$p' "$folder.log" | tail -n +2
  rm -rf "$folder"
}

if [ "${1:-}" != "--warm" ]; then
  export CCACHE_DIR="$work/ccache"
  run "empty compiler cache" "$work/first"
fi
run "warm compiler cache, another folder" "$work/second"
