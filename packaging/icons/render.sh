#!/usr/bin/env bash
# Renders the larger icons from the drawing; 16 and 32 pixels are drawn by
# hand, pixel by pixel, as the program's own window icons are. Needs
# ImageMagick. The PNGs are committed, so building needs neither.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 64 128 256; do
    convert -background none -density 96 org.tavik.Tavik.svg -resize "${size}x${size}" \
        -strip "png32:tavik-$size.png"
done
