#!/bin/sh
# kvtwg started in a folder: without a site description it writes nothing and exits with 1;
# with a description it writes the site and exits with 0. No display is used.
set -eu
kvtwg=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$work/empty/html/_twg" "$work/empty/html/_twt"
status=0
(cd "$work/empty" && "$kvtwg") || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit code $status without kvtw_def.ini, not 1"; exit 1; }
[ -z "$(find "$work/empty/html" -type f)" ] ||
    { echo "FAIL: files written without a description"; exit 1; }
[ "$(ls -A "$work/empty" | tr '\n' ' ')" = "html " ] ||
    { echo "FAIL: the site folder holds more than html: $(ls -A "$work/empty")"; exit 1; }

mkdir -p "$work/nofolders"
printf 'x' > "$work/nofolders/kvtw_def.ini"
status=0
(cd "$work/nofolders" && "$kvtwg") || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit code $status without html/_twg, not 1"; exit 1; }
[ ! -e "$work/nofolders/html" ] || { echo "FAIL: the generator created html/"; exit 1; }
echo "kvtwg: exit codes and folders as expected"
