#!/bin/sh
# kvtwg under a real X display (Xvfb): it loads its window module, shows the progress window
# while it writes the site, and ends with 0 once the window has closed.
set -eu
kvtwg=$1
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/site/html/_twg" "$work/site/html/_twt"
printf 'default=genpage:home\r\n' > "$work/plain.ini"
"$(dirname "$kvtwg")/twk" scramble "$work/plain.ini" "$work/site/kvtw_def.ini"
status=0
(cd "$work/site" && xvfb-run -a "$kvtwg") 2>"$work/err.txt" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status: $(cat "$work/err.txt")"; exit 1; }
if grep -q "no progress window" "$work/err.txt"; then
    echo "FAIL: the window module was not loaded: $(cat "$work/err.txt")"
    exit 1
fi
[ -f "$work/site/html/_twg/f10000.htm" ] || { echo "FAIL: no page written"; exit 1; }
echo "kvtwg: the progress window module loaded under a display and the site was written"
