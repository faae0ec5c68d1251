#!/usr/bin/env bash
# `make run`: the game in a window where there is a display, else a short
# headless demo that says where its trace and screenshots went.
set -euo pipefail
bin="$1"
out="$(cd "$(dirname "$bin")/.." && pwd)/demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${MAREL_HEADLESS:-}" ]; then
  exec "$bin"
fi
mkdir -p "$out/data"
echo "No display found: running a 12 s headless demo (splash, then title)."
"$bin" --headless --seconds 12 --seed 7 --data-dir "$out/data" \
  --trace "$out/trace.jsonl" --screenshot "3:$out/splash.png" --screenshot "11:$out/title.png"
