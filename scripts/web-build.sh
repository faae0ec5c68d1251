#!/usr/bin/env bash
# Builds the web version into build/web/: the game library compiled with
# Debian's emscripten (libraries from scripts/web-deps.sh), our own page, the
# sound worklet, the manifest with icons drawn from the built pictures, and a
# service worker that keeps every one of these files.
#
#   scripts/web-build.sh ASSET_DIR      (the natively built assets, build/assets)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
ASSETS=$(realpath "${1:?usage: web-build.sh ASSET_DIR}")
JOBS=${JOBS:-4}
[ "$JOBS" -gt 4 ] && JOBS=4
TREE=$ROOT/build/web-build
OUT=$ROOT/build/web
DEPS=$ROOT/build/web-deps/prefix
export NODE_PATH=/usr/share/nodejs

[ -f "$ASSETS/atlas.txt" ] || { echo "web-build: no built assets in $ASSETS (make all builds them)" >&2; exit 1; }
bash scripts/web-deps.sh "$DEPS"

# No native hardening flags: emscripten's C library has no stack-protector
# guard to link (WebAssembly keeps its own call stack apart from memory).
emcmake cmake -S . -B "$TREE" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/web.toolchain.cmake" \
  -DMAREL_WEB_DEPS="$DEPS" -DCMAKE_BUILD_TYPE=Release -DMAREL_BUILD_TESTS=OFF -DMAREL_BUILD_ASSETS=OFF -DMAREL_DESKTOP=OFF -DMAREL_HARDEN=OFF \
  -DMAREL_NO_THREADS=ON -DMAREL_ASSET_OUT="$ASSETS" -DMAREL_WEB_OUT="$OUT" >"$TREE.log" 2>&1 ||
  { tail -n 30 "$TREE.log" >&2; exit 1; }
# The assets are packed at link time: newer pictures or sounds mean a new link.
if [ -f "$OUT/marel.data" ] && [ -n "$(find "$ASSETS" -newer "$OUT/marel.data" -print -quit)" ]; then
  rm -f "$OUT/marel.js"
fi
cmake --build "$TREE" -j "$JOBS" --target marel_web

mkdir -p "$OUT"
cp host/web/index.html host/web/page.js host/web/audio-worklet.js host/web/manifest.webmanifest "$OUT/"

# Icons: the young mermaid of the title screen on a sea-blue tile; the
# maskable one keeps her inside the safe circle.
char=$ASSETS/Main_Char@2x.png eyes=$ASSETS/Main_Eyes@2x.png
[ -f "$char" ] || { char=$ASSETS/Main_Char.png; eyes=$ASSETS/Main_Eyes.png; }
icon() { # size corner figure out
  convert -size "$1x$1" xc:none -fill '#4fb6dc' -draw "roundrectangle 0,0,$(($1 - 1)),$(($1 - 1)),$2,$2" \
    \( "$char" "$eyes" -composite -resize '1280x1040!' -crop 600x600+200+0 +repage -resize "$3x$3" \) \
    -gravity south -composite -depth 8 -strip "$4"
}
icon 512 96 440 "$OUT/icon-512.png"
icon 192 36 165 "$OUT/icon-192.png"
icon 512 0 360 "$OUT/icon-maskable-512.png"

# The service worker's list: every file here but itself, and a version made
# from their contents so that a new build replaces the cache.
(cd "$OUT" && find . -type f ! -name sw.js ! -name '*.gz' -printf '%P\n' | LC_ALL=C sort) >"$TREE/files.txt"
version=$(cd "$OUT" && xargs -a "$TREE/files.txt" -d '\n' sha256sum | sha256sum | cut -c1-16)
files=$(python3 -c 'import json,sys; print(json.dumps([l.strip() for l in open(sys.argv[1]) if l.strip()]))' "$TREE/files.txt")
python3 - "$OUT/sw.js" "$version" "$files" <<'EOF'
import sys
out, version, files = sys.argv[1:4]
text = open('host/web/sw.js').read().replace('@VERSION@', version).replace('@FILES@', files)
open(out, 'w').write(text)
EOF
echo "web-build: $OUT ($(wc -l <"$TREE/files.txt") files, version $version)"
