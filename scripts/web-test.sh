#!/usr/bin/env bash
# The web build in Debian's Chromium (tests/web/web_test.cjs): playwright-core
# from npm, installed once into build/web-node from the committed lock file.
set -euo pipefail
cd "$(dirname "$0")/.."
NODE_DIR=build/web-node
mkdir -p "$NODE_DIR"
if ! cmp -s tests/web/package-lock.json "$NODE_DIR/package-lock.json" || [ ! -d "$NODE_DIR/node_modules/playwright-core" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$NODE_DIR/"
  (cd "$NODE_DIR" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
NODE_PATH=$PWD/$NODE_DIR/node_modules exec node tests/web/web_test.cjs --web build/web \
  --marel "${MAREL:-build/run/host/marel}" --out build/web-test
