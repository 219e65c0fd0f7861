#!/bin/sh
# A query whose output cannot be written (a full disk) must end with a failure, not with 0.
set -u
program="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
HOME="$folder" "$program" --app-folder "$folder" --new-database "$folder/vilmara.dat" >/dev/null || exit 1
HOME="$folder" "$program" --app-folder "$folder" --query "select 1 as one" >"$folder/out.csv" || exit 1
grep -q one "$folder/out.csv" || exit 1
if HOME="$folder" "$program" --app-folder "$folder" --query "select 1 as one" >/dev/full 2>"$folder/err.txt"; then
  echo "a query into a full disk answered success" >&2
  exit 1
fi
grep -q "could not be written" "$folder/err.txt"
