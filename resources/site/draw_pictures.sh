#!/bin/sh
# Draws the pictures of the site skeleton with ImageMagick: framework previews, bullets and
# their previews, template backgrounds, the spacer and the sample site's images.
#   draw_pictures.sh CONVERT OUTPUT_DIR
set -eu
convert=$1
out=$2
brc="$out/_brc"
userfiles="$out/html/userfiles"
templates="$out/templates"

draw() { # target size background draw-commands...
    target=$1 size=$2 background=$3
    shift 3
    "$convert" -size "$size" "xc:$background" "$@" -strip "$target"
}

# Text lines of a page in a preview: grey bars from x1 to x2 starting at y, 8 pixels apart.
text_lines() { # x1 x2 y count
    x1=$1 x2=$2 y=$3 n=$4 lines=""
    while [ "$n" -gt 0 ]; do
        lines="$lines rectangle $x1,$y $x2,$((y + 2))"
        y=$((y + 8)) n=$((n - 1))
    done
    echo "$lines"
}

# --- the spacer: one transparent pixel
"$convert" -size 1x1 xc:none -strip "GIF:$brc/void.gif"

# --- framework previews (Windows bitmaps, 160 x 120)
header="fill #1f3b66 rectangle 0,0 159,21 fill #f2c14e rectangle 4,3 19,18 fill #5d7fb3 rectangle 26,6 120,15"
draw "BMP3:$brc/classic.pmp" 160x120 white -draw "$header" \
    -draw "fill #d7e3f4 rectangle 0,22 35,119 fill #eef3fa rectangle 36,22 71,119" \
    -draw "fill #1f3b66 $(text_lines 4 30 28 6)" -draw "fill #5d7fb3 $(text_lines 40 66 28 4)" \
    -draw "fill #9a9a9a $(text_lines 78 152 30 10)"
draw "BMP3:$brc/topnav.pmp" 160x120 white -draw "$header" \
    -draw "fill #d7e3f4 rectangle 0,22 159,31 fill #eef3fa rectangle 0,32 35,119" \
    -draw "fill #1f3b66 rectangle 6,25 26,28 rectangle 34,25 54,28 rectangle 62,25 82,28" \
    -draw "fill #5d7fb3 $(text_lines 4 30 38 4)" -draw "fill #9a9a9a $(text_lines 44 152 40 9)"
draw "BMP3:$brc/cascade.pmp" 160x120 white -draw "$header" \
    -draw "fill #d7e3f4 rectangle 0,22 31,119 fill #e4ecf7 rectangle 32,22 59,119" \
    -draw "fill #eef3fa rectangle 60,22 87,119" \
    -draw "fill #1f3b66 $(text_lines 4 26 28 3) rectangle 8,52 26,54 rectangle 8,60 26,62" \
    -draw "fill #1f3b66 $(text_lines 4 26 68 2)" -draw "fill #5d7fb3 $(text_lines 36 55 28 3)" \
    -draw "fill #5d7fb3 $(text_lines 64 83 28 2)" -draw "fill #9a9a9a $(text_lines 94 154 30 10)"

# --- bullets: a menu bullet (12 x 12), a menu item bullet (8 x 8) and a preview of both
bullet() { # name colour menu-shape item-shape
    name=$1 colour=$2
    draw "GIF:$brc/$name.gif" 12x12 none -fill "$colour" -draw "$3"
    draw "GIF:$brc/${name}i.gif" 8x8 none -fill "$colour" -draw "$4"
    "$convert" -size 40x16 xc:white \( "$brc/$name.gif" \) -geometry +4+2 -composite \
        \( "$brc/${name}i.gif" \) -geometry +26+4 -composite -strip "BMP3:$brc/$name.bbm"
}
bullet arrow "#1f3b66" "polygon 2,1 10,6 2,11" "polygon 1,1 7,4 1,7"
bullet dot "#c0392b" "circle 6,6 6,1" "circle 4,4 4,1"
bullet square "#2e7d32" "rectangle 2,2 9,9" "rectangle 1,1 6,6"
bullet diamond "#8e44ad" "polygon 6,0 11,6 6,11 1,6" "polygon 4,0 7,4 4,7 1,4"

# --- template backgrounds (named after their templates)
draw "JPEG:$templates/ocean.jpg" 200x200 white -sparse-color Barycentric "0,0 #e8f3fb 199,199 #b9d9ef"
draw "JPEG:$templates/forest.jpg" 200x200 white -sparse-color Barycentric "0,0 #eef6e8 199,199 #c6dfb4"
draw "JPEG:$templates/sand.jpg" 200x200 white -sparse-color Barycentric "0,0 #fbf6ea 199,199 #eadcb8"

# --- the sample site's images. The logo has twice the pixels it is shown with (kvb.cfg sets
# its size) and the sample picture is as wide as a phone's screen, so that phones, with more
# than one pixel per point, show them sharp.
draw "GIF:$userfiles/logo.gif" 200x200 "#1f3b66" \
    -draw "fill #f2c14e circle 100,100 100,28 fill #1f3b66 polygon 100,52 144,136 56,136"
draw "GIF:$userfiles/header.gif" 400x50 "#1f3b66" \
    -draw "fill #5d7fb3 rectangle 0,38 399,41 fill #f2c14e rectangle 0,44 399,45" \
    -draw "fill #d7e3f4 polygon 300,36 330,8 360,36 polygon 340,36 365,14 390,36"
draw "JPEG:$userfiles/sample.jpg" 480x280 white -sparse-color Barycentric "0,0 #b9d9ef 479,279 #f2c14e" \
    -draw "fill #1f3b66 circle 140,160 140,80 fill #ffffff rectangle 260,80 420,200"
draw "JPEG:$userfiles/defaultbg.jpg" 200x200 white -sparse-color Barycentric "0,0 #ffffff 199,199 #eef3fa"
