#!/usr/bin/env bash
# Runs the rendering benchmark offscreen. Usage: scripts/bench.sh BUILD_DIR
set -euo pipefail
build="${1:-build/run}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$build/tools/bench/marel_bench"
if [[ ! -x "$bench" ]]; then
  # The game's build has no bench target: build the benchmark on its own.
  alone="$build/bench-standalone"
  cmake -S "$root/tools/bench" -B "$alone" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$alone" -j "$(nproc)" --target marel_bench >/dev/null
  bench="$alone/marel_bench"
fi
SDL_AUDIODRIVER=dummy "$bench"
