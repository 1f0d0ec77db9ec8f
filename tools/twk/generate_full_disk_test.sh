#!/bin/sh
# twk generate on a full disk says why the generator failed. The site lies on a small tmpfs
# mounted in a mount namespace of the test's own, so the machine is not touched; skipped
# (exit 77) where that is not allowed.
set -eu
twk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
"$twk" new-site "$work/site" >/dev/null
mkdir "$work/full"
# Room for the site as it is and a few pages more, not for all of them.
kilobytes=$(( $(du -sk "$work/site" | cut -f1) + 64 ))
unshare -m sh -c "mount -t tmpfs -o size=${kilobytes}k tmpfs '$work/full'" 2>/dev/null ||
    { echo "no private tmpfs here: skipped"; exit 77; }
status=0
unshare -m sh -c "
    mount -t tmpfs -o size=${kilobytes}k tmpfs '$work/full' &&
    cp -a '$work/site' '$work/full/site' &&
    '$twk' generate '$work/full/site'" 2>"$work/err.txt" || status=$?
[ "$status" -ne 0 ] || { echo "FAIL: twk generate succeeded on a full disk"; exit 1; }
grep -q "kvtwg reported a failed run (exit code 1): .*No space left on device" "$work/err.txt" ||
    { echo "FAIL: the cause is missing: $(cat "$work/err.txt")"; exit 1; }
echo "twk generate on a full disk: $(cat "$work/err.txt")"
