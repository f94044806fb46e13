#!/bin/sh
# Renders logo.svg to logo.png (256 x 256, 8-bit RGBA, colour type 6, not interlaced).
# rsvg-convert may write a palette or grey PNG for some artwork, so ImageMagick's PNG32:
# forces the RGBA form the executable embeds. Runs from any directory.
set -eu
cd "$(dirname "$0")"
rsvg-convert --width 256 --height 256 --format png logo.svg \
  | convert png:- -strip -interlace none PNG32:logo.png
