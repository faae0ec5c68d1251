#!/bin/sh
# contact_sheet.sh OUT.png PICTURE... : every picture as a labelled tile on a
# sea-blue ground (so white and translucent art shows), eight to a row.
set -eu
out="$1"; shift
font=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
montage -background '#6fb7d6' -fill '#10243a' -font "$font" -pointsize 11 \
  -label '%f\n%wx%h' "$@" -tile 10x -geometry 150x150+6+6 -depth 8 "$out.tmp.png"
mv "$out.tmp.png" "$out"
