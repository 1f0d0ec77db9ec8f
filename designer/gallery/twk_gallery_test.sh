#!/bin/sh
# twk gallery turns a folder of photos into a gallery of a site folder.
set -eu
twk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
size() {
    identify -format '%wx%h' "$1"
}
expect_size() {
    [ "$(size "$1")" = "$2" ] || fail "$1 is $(size "$1"), expected $2"
}

mkdir -p "$work/photos" "$work/site/galleries" "$work/site/html/_twt" "$work/site/html/_twg" \
    "$work/site/html/userfiles" "$work/site/twp"
: > "$work/site/kvb.cfg"
convert -size 640x480 gradient:red-blue "$work/photos/Beach.JPG"
convert -size 300x400 xc:green "$work/photos/my pic.png"
printf 'not an image' > "$work/photos/notes.txt"
printf '\377\330\377\340 broken' > "$work/photos/bad.jpg"
cd "$work/site"

# A new gallery from two photos.
"$twk" gallery "My Trip" ../photos/Beach.JPG "../photos/my pic.png" > out.txt 2> err.txt ||
    fail "first run: $(cat err.txt)"
[ ! -s err.txt ] || fail "unexpected messages: $(cat err.txt)"
grep -q '^gallery my_trip: 2 images, 0 refused, 0 conversions failed$' out.txt || fail "$(cat out.txt)"
cmp -s galleries/my_trip/beach.jpg ../photos/Beach.JPG || fail "copy of Beach.JPG"
[ -f galleries/my_trip/my_pic.png ] || fail "copy of my pic.png"
expect_size html/userfiles/gallery/my_trip/beach.jpg 120x90
expect_size html/userfiles/gallery/my_trip/images/beach.jpg 600x450
expect_size html/userfiles/gallery/my_trip/my_pic.jpg 90x120
expect_size html/userfiles/gallery/my_trip/images/my_pic.jpg 300x400
head -c 6 twp/_galmy_trip.twp | grep -q '<_il_>' || fail "index page text"
cmp -s html/_twt/genmy_trip.js html/_twg/genmy_trip.js || fail "scripts differ"
grep -q 'ia\[1\]="my_pic.jpg";' html/_twt/genmy_trip.js || fail "script data"
"$twk" unscramble kvb.cfg - | grep -q '^gallery.previous=previous image' || fail "site settings"

# Refused files are told on standard error; the run goes on and exits 1.
if "$twk" gallery "My Trip" ../photos/Beach.JPG ../photos/notes.txt > out.txt 2> err.txt; then
    fail "a refused file must make the run fail"
fi
grep -q 'File ../photos/notes.txt has not a legal image extension' err.txt || fail "$(cat err.txt)"
"$twk" unscramble galleries/my_trip.tig - > tig.txt
grep -q '^images.imagecount=3' tig.txt || fail "image count: $(cat tig.txt)"
grep -q '^images.imagename2=beach000.jpg' tig.txt || fail "clash counter: $(cat tig.txt)"
expect_size html/userfiles/gallery/my_trip/beach000.jpg 120x90

# A corrupt image is reported and fails the run; the others stay.
if "$twk" gallery "My Trip" ../photos/bad.jpg > out.txt 2> err.txt; then
    fail "a corrupt image must make the run fail"
fi
grep -q 'An error occured while converting file bad.jpg' err.txt || fail "$(cat err.txt)"
expect_size html/userfiles/gallery/my_trip/beach.jpg 120x90

# A photo already in the copy folder, its name in other case than its image name.
mkdir -p galleries/trip
cp ../photos/Beach.JPG galleries/trip/Photo.JPG
"$twk" gallery trip galleries/trip/Photo.JPG > out.txt 2> err.txt || fail "copy folder: $(cat err.txt)"
grep -q '^gallery trip: 1 images, 0 refused, 0 conversions failed$' out.txt || fail "$(cat out.txt)"
cmp -s galleries/trip/photo.jpg ../photos/Beach.JPG || fail "copy of Photo.JPG"
[ ! -e galleries/trip/Photo.JPG ] || fail "the stale Photo.JPG stayed"
expect_size html/userfiles/gallery/trip/photo.jpg 120x90

# Outside a site folder nothing is created.
cd "$work/photos"
status=0
"$twk" gallery trip Beach.JPG 2> err.txt || status=$?
[ "$status" = 2 ] || fail "outside a site folder: exit $status"
[ ! -e galleries ] || fail "created a galleries folder"
echo "twk gallery: all checks passed"
