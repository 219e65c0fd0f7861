#!/usr/bin/env bash
# Builds the Debian package and tries it as an administrator would: lintian finds no error, dpkg
# installs it, the installed program answers --version and --help and creates a database, its man
# page is found, and dpkg removes it again without leaving a file behind.
# Needs root (or sudo); a machine that has Vilmara installed as a package is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2> /dev/null; then
    echo "package check skipped: installing a package needs root"
    exit 0
  fi
  sudo="sudo -n"
fi
if dpkg-query -W -f='${Status}' vilmara 2> /dev/null | grep -q "ok installed"; then
  echo "package check skipped: Vilmara is installed as a package on this machine"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
deb="$(scripts/package.sh "$work" | tail -n 1)"
echo "== $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

# Errors fail the check; warnings are shown.
lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error "$deb" > /dev/null 2>&1

$sudo dpkg -i "$deb" > /dev/null
removed=false
remove() { $removed || $sudo dpkg -r vilmara > /dev/null; removed=true; }
trap 'remove; rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
/usr/bin/vilmara --version | grep -q "^Vilmara "
/usr/bin/vilmara --help | grep -q -- "--new-database"
/usr/bin/vilmara --new-database "$work/new.dat" > /dev/null
/usr/bin/vilmara --check --database "$work/new.dat" > /dev/null
# A minimal system may tell dpkg to leave out every man page.
if grep -qs "^path-exclude=/usr/share/man" /etc/dpkg/dpkg.cfg.d/*; then
  echo "== man page not checked: this system's dpkg leaves man pages out"
else
  man -w vilmara > /dev/null
fi
echo "== installed: --version, --help, --new-database, --check and the man page work"

remove
left=()
while read -r path; do
  [ -e "/$path" ] && [ ! -d "/$path" ] && left+=("/$path")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's#^\./##')
if [ ${#left[@]} -gt 0 ] || dpkg-query -W -f='${Status}' vilmara 2> /dev/null | grep -qv "not-installed"; then
  echo "== dpkg -r left behind: ${left[*]:-its record in dpkg}"
  exit 1
fi
echo "== removed: nothing left behind"
