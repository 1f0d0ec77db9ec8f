#!/bin/sh
# Draws the application icon with ImageMagick: a page with a frame layout (header, menu,
# body) in the designer's colours.
#   draw_icon.sh CONVERT SIZE OUTPUT.png
set -eu
convert=$1
size=$2
out=$3
"$convert" -size 256x256 xc:none \
    -fill '#1f5f9f' -draw 'roundrectangle 8,8 248,248 36,36' \
    -fill '#ffffff' -draw 'rectangle 40,40 216,216' \
    -fill '#f0a020' -draw 'rectangle 40,40 216,84' \
    -fill '#4f8fcf' -draw 'rectangle 40,92 96,216' \
    -fill '#c8c8c8' -draw 'rectangle 108,104 204,112 rectangle 108,128 204,136 rectangle 108,152 180,160 rectangle 108,176 204,184' \
    -resize "${size}x${size}" -strip "PNG32:$out"
