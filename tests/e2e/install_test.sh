#!/bin/sh
# Installs the build into a temporary prefix and works on a site from there only: the
# installed twk finds the skeleton, kvtwg and the image library relative to its own folder,
# and kvtwg its window module.
#   install_test.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/twk bin/kvtwg lib/tarnwick/libtwimg.so lib/tarnwick/kvtwg_window.so \
         share/tarnwick/site/kvb.cfg \
         share/tarnwick/tarnwick.png share/applications/org.tarnwick.Tarnwick.desktop; do
    [ -e "$prefix/$f" ] || { echo "install_test: $f was not installed"; exit 1; }
done

# Nothing of the build tree on the way: a PATH without it, run from a folder of its own.
export PATH=/usr/bin:/bin
"$prefix/bin/twk" new-site "$work/site"
"$prefix/bin/twk" generate "$work/site"
[ -s "$work/site/html/default.htm" ] || { echo "install_test: no entry page generated"; exit 1; }
# With a display named, kvtwg loads its window module from lib/tarnwick (this display cannot
# be reached, so the run then goes on without a window).
(cd "$work/site" && DISPLAY=:65000 "$prefix/bin/kvtwg") 2>"$work/kvtwg.err" ||
    { echo "install_test: kvtwg failed with a display named"; cat "$work/kvtwg.err"; exit 1; }
if grep -q "no progress window" "$work/kvtwg.err"; then
    echo "install_test: the installed kvtwg found no window module"; cat "$work/kvtwg.err"; exit 1
fi

# A gallery needs the image library from lib/tarnwick.
convert -size 40x30 xc:'#3070b0' "$work/photo.jpg"
(cd "$work/site" && "$prefix/bin/twk" gallery trip "$work/photo.jpg" >/dev/null)
[ -s "$work/site/html/userfiles/gallery/trip/photo.jpg" ] ||
    { echo "install_test: the gallery image was not converted"; ls -R "$work/site/html/userfiles"; exit 1; }
echo "install_test: ok"
