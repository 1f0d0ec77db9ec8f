#!/bin/sh
# kvtwg started in a folder: without a site description it writes nothing and exits with 1;
# with a description it writes the site and exits with 0; while another run holds the site's
# lock it says so on standard error and waits. No display is used.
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
# A site whose lock another run holds: kvtwg says that it waits and writes nothing until the
# lock is free. The description is the scrambled form of one page.
mkdir -p "$work/locked/html/_twg" "$work/locked/html/_twt"
printf 'default=genpage:home\r\n' > "$work/plain.ini"
"$(dirname "$kvtwg")/twk" scramble "$work/plain.ini" "$work/locked/kvtw_def.ini"
touch "$work/locked/.kvtwg.lock"
exec 9<"$work/locked/.kvtwg.lock"
flock -x 9
(cd "$work/locked" && "$kvtwg") 2>"$work/err.txt" &
generator=$!
for _ in $(seq 50); do [ -s "$work/err.txt" ] && break; sleep 0.1; done
grep -q "waiting" "$work/err.txt" || { echo "FAIL: no word of the wait: $(cat "$work/err.txt")"; exit 1; }
[ -z "$(find "$work/locked/html" -type f)" ] || { echo "FAIL: written while locked"; exit 1; }
flock -u 9
status=0
wait "$generator" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status after the wait, not 0"; exit 1; }
[ -f "$work/locked/html/_twg/f10000.htm" ] || { echo "FAIL: no page after the wait"; exit 1; }
echo "kvtwg: exit codes, folders and the site lock as expected"
