#!/bin/sh
# The caption font "arial.ttf": Liberation Sans, the free font that is
# metric-compatible with Arial (same advance widths, so captions wrap the
# same), from Debian's fonts-liberation. Copied atomically.
set -eu
out="$1"
for src in /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
           /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf; do
  if [ -f "$src" ]; then
    cp "$src" "$out.$$.tmp"
    mv "$out.$$.tmp" "$out"
    exit 0
  fi
done
echo "make_font: LiberationSans-Regular.ttf not found (install fonts-liberation)" >&2
exit 1
