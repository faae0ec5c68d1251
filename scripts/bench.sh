#!/usr/bin/env bash
# Runs the rendering benchmark offscreen. Usage: scripts/bench.sh BUILD_DIR [benchmark flags]
set -euo pipefail
build="${1:-build/run}"
shift || true
cmake --build "$build" --target marel_bench -j "$(nproc)" >/dev/null
SDL_AUDIODRIVER=dummy "$build/tools/bench/marel_bench" "$@"
