#!/bin/sh
# Rasterises the game screen's own small shapes into content/ui (run from the repository root;
# needs rsvg-convert from librsvg2-bin). The outputs are committed.
set -eu
here=$(dirname "$0")
rsvg-convert -w 64 -h 64 "$here/dot_outline.svg" -o content/ui/dot_outline.png
