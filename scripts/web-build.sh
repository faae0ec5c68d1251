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

LOGS=$ROOT/build/logs
STAGE="bash scripts/stage.sh"

[ -f "$ASSETS/atlas.txt" ] || { echo "web-build: no built assets in $ASSETS (make web builds them)" >&2; exit 1; }
for tool in emcc emcmake apt-get dpkg-source convert; do
  command -v "$tool" >/dev/null ||
    { echo "web-build: $tool is missing (scripts/install-deps.sh --web installs what the web build needs)" >&2; exit 1; }
done
# Each stage prints one line with its time; its output goes to a log.
$STAGE "Building the libraries for WebAssembly in build/web-deps" "$LOGS/web-deps.log" '^web-deps: building' -- \
  bash scripts/web-deps.sh "$DEPS"
$STAGE "Compiling the game for WebAssembly in build/web-build" "$LOGS/web-module.log" '' -- sh -c '
  emcmake cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="$2/cmake/web.toolchain.cmake" -DMAREL_WEB_DEPS="$3" \
    -DCMAKE_BUILD_TYPE=Release -DMAREL_BUILD_TESTS=OFF -DMAREL_BUILD_ASSETS=OFF -DMAREL_DESKTOP=OFF \
    -DMAREL_NO_THREADS=ON -DMAREL_ASSET_OUT="$4" -DMAREL_WEB_OUT="$5" &&
  cmake --build "$1" -j "$6" --target marel_web' sh "$TREE" "$ROOT" "$DEPS" "$ASSETS" "$OUT" "$JOBS"

# The assets as data packages of their own (sounds and the rest for every
# device, then the 1x and the 2x pictures), so a new picture is no new link
# and a small screen downloads only the small pictures.
$STAGE "Packing the assets for the web in build/web" "$LOGS/web-package.log" '^web-package:' -- \
  python3 scripts/web-package.py "$ASSETS" "$OUT" "$TREE"

mkdir -p "$OUT"
cp host/web/index.html host/web/audio-worklet.js host/web/manifest.webmanifest "$OUT/"
# The page picks the picture set by the rule the game itself uses: the
# window height from which the texture cache loads 2x pictures.
twice=$(sed -n 's/.*kTwiceScaleMinHeight = \([0-9][0-9]*\);.*/\1/p' engine/render/TextureCache.h)
[ -n "$twice" ] || { echo "web-build: no kTwiceScaleMinHeight in engine/render/TextureCache.h" >&2; exit 1; }
sed "s/@TWICE_SCALE_MIN_HEIGHT@/$twice/" host/web/page.js >"$OUT/page.js"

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

# The service worker's lists: every file here but itself, and a version made
# from their contents so that a new build replaces the cache. The picture
# packages are kept as a page first uses them; the rest at installation.
rm -f "$OUT/marel.data" # the one package of older builds
(cd "$OUT" && find . -type f ! -name sw.js ! -name '*.gz' -printf '%P\n' | LC_ALL=C sort) >"$TREE/files.txt"
version=$(cd "$OUT" && xargs -a "$TREE/files.txt" -d '\n' sha256sum | sha256sum | cut -c1-16)
python3 - "$OUT/sw.js" "$version" "$TREE/files.txt" <<'EOF'
import json, sys
out, version, listing = sys.argv[1:4]
files = [l.strip() for l in open(listing) if l.strip()]
pictures = [f for f in files if f.startswith('marel-pictures-')]
shell = [f for f in files if f not in pictures]
text = open('host/web/sw.js').read()
for key, value in (('@VERSION@', version), ('@SHELL@', json.dumps(shell)), ('@PICTURES@', json.dumps(pictures))):
    assert key in text, key
    text = text.replace(key, value)
open(out, 'w').write(text)
EOF
echo "web-build: $OUT ($(wc -l <"$TREE/files.txt") files, version $version)"
