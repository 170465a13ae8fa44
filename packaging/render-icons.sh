#!/bin/sh
# Renders the committed PNG icons from icons/versalum.svg (needs rsvg-convert from librsvg2-bin).
# Run it after changing the drawing and commit the PNGs: the build does not need the renderer.
set -eu
cd "$(dirname "$0")/icons"
for size in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" versalum.svg -o "${size}x${size}/versalum.png"
done
