#!/usr/bin/env bash
# The web build in Debian's Chromium (tests/web/web_test.cjs): playwright-core
# from npm, installed once into build/web-node from the committed lock file.
set -euo pipefail
cd "$(dirname "$0")/.."
NODE_DIR=build/web-node
MAREL=${MAREL:-build/run/host/marel}
missing() { echo "web-test: $1 (scripts/install-deps.sh --web installs what the browser test needs)" >&2; exit 1; }
command -v node >/dev/null || missing "node is missing"
command -v npm >/dev/null || missing "npm is missing"
[ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null || missing "chromium is missing (or set CHROMIUM to a browser)"
[ -x "$MAREL" ] || { echo "web-test: no headless program at $MAREL (make web-test builds it)" >&2; exit 1; }
[ -f build/web/marel.wasm ] || { echo "web-test: no web build in build/web (make web-test builds it)" >&2; exit 1; }
mkdir -p "$NODE_DIR"
if ! cmp -s tests/web/package-lock.json "$NODE_DIR/package-lock.json" || [ ! -d "$NODE_DIR/node_modules/playwright-core" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$NODE_DIR/"
  (cd "$NODE_DIR" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
    { echo "web-test: npm could not install playwright-core (tests/web/package-lock.json)" >&2; exit 1; }
fi
NODE_PATH=$PWD/$NODE_DIR/node_modules exec node tests/web/web_test.cjs --web build/web \
  --marel "$MAREL" --out build/web-test
