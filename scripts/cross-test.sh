#!/usr/bin/env bash
# The game on the Android processor: the library and the headless program
# cross-built for 64-bit ARM and the whole-game walkthrough played under
# qemu-aarch64, against the same walkthrough played natively. The trace must
# be byte-identical; the mix equal, or within -90 dBFS of it sample by sample
# (libmpg123 and speexdsp pick their SIMD code per processor, which moves the
# last bits of a float).
#   scripts/cross-test.sh NATIVE_MAREL [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:?usage: cross-test.sh NATIVE_MAREL [JOBS]}
jobs=${2:-$(nproc)}
build=build/cross
out=build/cross-test
log=build/cross-test.log
mkdir -p build

# Debian's cross compiler, qemu and the arm64 -dev packages (multiarch).
need=(g++-aarch64-linux-gnu qemu-user libc6-dev-arm64-cross
      libpng-dev:arm64 zlib1g-dev:arm64 libmpg123-dev:arm64 libspeexdsp-dev:arm64
      libfreetype-dev:arm64 libpugixml-dev:arm64 libgles-dev:arm64)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cross-test: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  dpkg --print-foreign-architectures | grep -qx arm64 || $SUDO dpkg --add-architecture arm64
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1
fi

echo "cross-test: building for aarch64 (log in $log)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
  -DMAREL_BUILD_TESTS=OFF -DMAREL_BUILD_ASSETS=OFF -DMAREL_DESKTOP=OFF \
  -DMAREL_ASSET_OUT="$PWD/build/assets" >>"$log" 2>&1
cmake --build "$build" -j "$jobs" --target marel game >>"$log" 2>&1

rm -rf "$out"; mkdir -p "$out"
walk=tools/walkthroughs/whole_game.txt
args=(--headless --seconds 391.6 --seed 7 --script "$walk")
export MAREL_ASSET_DIR="$PWD/build/assets" SDL_AUDIODRIVER=dummy
ASAN_OPTIONS=detect_leaks=0 "$native" "${args[@]}" --data-dir "$out/native-data" \
  --trace "$out/native.jsonl" --audio-out "$out/native.wav" >>"$log" 2>&1
start=$(date +%s)
qemu-aarch64 -L /usr/aarch64-linux-gnu "$build/host/marel" "${args[@]}" --data-dir "$out/arm-data" \
  --trace "$out/arm.jsonl" --audio-out "$out/arm.wav" >>"$log" 2>&1
took=$(( $(date +%s) - start ))

if ! cmp -s "$out/native.jsonl" "$out/arm.jsonl"; then
  echo "cross-test: FAILED: the aarch64 trace differs from the native one"
  diff "$out/native.jsonl" "$out/arm.jsonl" | head -20
  exit 1
fi
/usr/bin/python3 - "$out/native.wav" "$out/arm.wav" "$(wc -l < "$out/native.jsonl")" "$took" <<'PY'
import math, sys
import numpy as np

def samples(path):
    raw = open(path, 'rb').read()
    at = raw.index(b'data')
    n = int.from_bytes(raw[at + 4:at + 8], 'little')
    return np.frombuffer(raw[at + 8:at + 8 + n], dtype='<f4')

native, arm = samples(sys.argv[1]), samples(sys.argv[2])
if native.size != arm.size or native.size == 0:
    print(f"cross-test: FAILED: the mixes differ in length ({native.size} / {arm.size} samples)")
    sys.exit(1)
worst = float(np.max(np.abs(native.astype(np.float64) - arm.astype(np.float64))))
db = -math.inf if worst == 0 else 20 * math.log10(worst)
same = "bit-identical" if worst == 0 else f"within {db:.1f} dBFS"
print(f"cross-test: trace byte-identical ({sys.argv[3]} events); mix {same} "
      f"({native.size // 2} frames); aarch64 run {sys.argv[4]} s under qemu")
sys.exit(0 if db <= -90 else 1)
PY
