#!/usr/bin/env bash
# `make bench`: the sprite batching benchmark, then every scene's walkthrough
# (and the whole game) replayed through the offscreen GL renderer with the GL
# call counter preloaded: one row a scene, and last the goals that hold.
# Usage: scripts/bench.sh BUILD_DIR [replay options, e.g. --only level1]
set -euo pipefail
build="${1:-build/run}"
shift || true
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake --build "$build" -j "${JOBS:-4}" --target marel_replay marel_glcount marel_bench >/dev/null
bench_dir="$build/tools/bench"
export SDL_AUDIODRIVER=dummy
"$bench_dir/marel_bench"
echo
# The replay exits non-zero when a goal FAILS; so does this script.
if ! LD_PRELOAD="$bench_dir/libmarel_glcount.so" "$bench_dir/marel_replay" \
  --walkthroughs "$root/tools/walkthroughs" --shots "$build/bench-shots" "$@"; then
  echo "bench: a goal FAILS (see the line above)" >&2
  exit 1
fi
