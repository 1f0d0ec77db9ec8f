#!/bin/sh
# Times a full gallery generation run of 50 photos of 3000x2000 against vipsthumbnail making
# the same two sizes of each photo, and reports the ratio and the peak memory of both.
#
#   run_gallery_benchmark.sh TWK WORKFOLDER [RUNS]
#
# Each comparison runs on all processors, then on two and on one (through taskset). The
# photos are made once in WORKFOLDER/photos and kept for later runs.
set -eu
twk=$1
work=$2
runs=${3:-3}
photos=50
thumb=120
image=600

for tool in convert vipsthumbnail taskset /usr/bin/time; do
    command -v "$tool" > /dev/null || { echo "needs $tool (scripts/setup --bench)" >&2; exit 2; }
done

make_photos() {
    mkdir -p "$work/photos"
    [ -f "$work/photos/photo$photos.jpg" ] && return
    echo "making $photos photos of 3000x2000..."
    convert -size 3000x2000 plasma:fractal -blur 0x1 -quality 90 "$work/base.jpg"
    n=1
    while [ "$n" -le "$photos" ]; do
        convert "$work/base.jpg" -roll "+$((n * 53))+$((n * 29))" -modulate "100,$((80 + n))" \
            -quality 90 "$work/photos/photo$n.jpg"
        n=$((n + 1))
    done
}

# A fresh site folder holding just what a gallery run needs.
fresh_site() {
    rm -rf "$work/site"
    mkdir -p "$work/site/galleries" "$work/site/html/_twt" "$work/site/html/_twg" \
        "$work/site/html/userfiles" "$work/site/twp"
    : > "$work/site/kvb.cfg"
}

fresh_vips() {
    rm -rf "$work/vips"
    mkdir -p "$work/vips/thumbs" "$work/vips/images"
}

# Runs a command on the processors of $cpus under /usr/bin/time; prints "seconds peak-KB".
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time.txt" taskset -c "$cpus" "$@" > /dev/null \
        2> "$work/stderr.txt" ||
        { cat "$work/stderr.txt" >&2; exit 1; }
    cat "$work/time.txt"
}

twk_run() {
    fresh_site
    (cd "$work/site" && measure "$twk" gallery bench "$work"/photos/*.jpg)
}

# vipsthumbnail makes one size per call, so the two sizes take two calls over all photos.
vips_run() {
    fresh_vips
    first=$(measure vipsthumbnail "$work"/photos/*.jpg -s "$thumb" -o "$work/vips/thumbs/%s.jpg")
    second=$(measure vipsthumbnail "$work"/photos/*.jpg -s "$image" -o "$work/vips/images/%s.jpg")
    echo "$first $second" | awk '{ printf "%.2f %d\n", $1 + $3, ($2 > $4 ? $2 : $4) }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# One comparison on the processors of $cpus.
compare() {
    : > "$work/twk.txt"
    : > "$work/vips.txt"
    i=1
    while [ "$i" -le "$runs" ]; do
        twk_run >> "$work/twk.txt"
        vips_run >> "$work/vips.txt"
        i=$((i + 1))
    done
    twk_time=$(cut -d' ' -f1 "$work/twk.txt" | median)
    vips_time=$(cut -d' ' -f1 "$work/vips.txt" | median)
    twk_memory=$(cut -d' ' -f2 "$work/twk.txt" | sort -n | tail -1)
    vips_memory=$(cut -d' ' -f2 "$work/vips.txt" | sort -n | tail -1)
    echo "$1: twk gallery ${twk_time} s, ${twk_memory} KB peak;" \
        "vipsthumbnail ${vips_time} s, ${vips_memory} KB peak;" \
        "ratio $(echo "$twk_time $vips_time" | awk '{ printf "%.2f", $1 / $2 }')"
}

make_photos
export XDG_CONFIG_HOME="$work/config"
echo "$photos photos of 3000x2000 to sizes $thumb and $image; median of $runs runs"
cpus=0-$(($(nproc) - 1))
compare "$(nproc) processors"
if [ "$(nproc)" -ge 2 ]; then
    cpus=0,1
    compare "2 processors"
fi
cpus=0
compare "1 processor"
