#!/bin/sh
# The shop's frames, drawn as SVG here and rasterised with rsvg-convert (Debian librsvg2-bin):
# card frames at the shapes the shop lays out (so no corner is stretched), the dashed frames of
# cards not yet unlocked, and the dialog box. The card frames carry their own colours (a card's
# frame image swaps sprites, not tints); the box and strip are white, tinted by the UI. The
# shop's buttons are the interface kit's pills and discs, drawn from content/ui/.
# Run from anywhere; writes content/shop/. Build-time only; the outputs are committed.
set -eu
out="$(cd "$(dirname "$0")/../.." && pwd)/content/shop"
mkdir -p "$out"

# name width height radius fill fill-opacity stroke stroke-width dash
frame() {
  name=$1 w=$2 h=$3 r=$4 fillc=$5 fill=$6 strokec=$7 sw=$8 dash=$9
  inset=$(echo "$sw" | awk '{print $1/2}')
  iw=$(echo "$w $sw" | awk '{print $1-$2}')
  ih=$(echo "$h $sw" | awk '{print $1-$2}')
  stroke=""
  if [ "$sw" != "0" ]; then
    stroke="stroke=\"$strokec\" stroke-width=\"$sw\""
    if [ "$dash" != "none" ]; then stroke="$stroke stroke-dasharray=\"$dash\" stroke-linecap=\"round\""; fi
  fi
  cat > "/tmp/shop_$name.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="$w" height="$h" viewBox="0 0 $w $h">
  <rect x="$inset" y="$inset" width="$iw" height="$ih" rx="$r" ry="$r"
        fill="$fillc" fill-opacity="$fill" $stroke/>
</svg>
SVG
  rsvg-convert -w "$w" -h "$h" "/tmp/shop_$name.svg" -o "$out/$name.png"
  rm -f "/tmp/shop_$name.svg"
}

# Track cards: 470 x 228 in the shop's grid; unlocked white, not yet unlocked a pale dashed frame.
frame track_card 470 228 36 "#ffffff" 1 none 0 none
frame track_card_dashed 470 228 36 "#ffffff" 0.45 "#8a8580" 5 "16 12"
# Theme card outlines, 306 x 519, around the thumbnail.
frame theme_outline 306 519 30 "#ffffff" 0 "#c9c2b8" 6 none
frame theme_outline_dashed 306 519 30 "#ffffff" 0 "#8a8580" 5 "16 12"
frame theme_outline_selected 306 519 30 "#ffffff" 0 "#fa8c52" 14 none
# The dialog box and the sidebar strip, drawn at half size (radius 24 = 48 canvas units).
frame dialog 500 890 24 "#ffffff" 1 none 0 none
frame strip 510 115 28 "#ffffff" 1 none 0 none
