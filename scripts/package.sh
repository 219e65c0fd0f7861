#!/usr/bin/env bash
# Builds the Debian package vilmara_<version>_amd64.deb into OUTDIR (default: build/).
#   scripts/package.sh [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build}")"
scripts/build.sh
cmake --build build --target vilmara-man
mkdir -p "$out"
(cd build && cpack -G DEB -B "$out/.cpack" > "$out/.cpack.log") || { cat "$out/.cpack.log"; exit 1; }
deb="$(ls "$out"/.cpack/vilmara_*.deb)"
mv -f "$deb" "$out/"
rm -rf "$out/.cpack" "$out/.cpack.log"
echo "$out/$(basename "$deb")"
