#!/usr/bin/env bash
# Installs the Debian packages Vilmara needs to build, run and test.
# Only what is missing is installed; nothing else is downloaded.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # build speed: the compiler cache that every build folder shares, and a fast linker
  ccache mold
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  # Qt Charts for the statistics; its cmake files need Qt's OpenGL module, which
  # qt6-charts-dev does not pull in by itself
  qt6-charts-dev libqt6opengl6-dev
  libsqlite3-dev libxlsxwriter-dev mdbtools-dev libsodium-dev libical-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core python3-openpyxl python3-vobject python3-icalendar
  # pdftotext and pdftoppm: the tests read back the reports and letters they print to PDF
  poppler-utils
  # the main window's pictures: an icon theme, and Qt's SVG support that draws it
  breeze-icon-theme libqt6svg6 qt6-svg-dev
  # the fuzz targets of scripts/ci-checks.sh: clang with its libFuzzer and sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # the Debian package: its dependencies, its man page from --help, and the checks it passes
  dpkg-dev help2man lintian man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
