#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Quiet when everything is already there; installs only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang-format clang-tidy git
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libegl-dev libgles-dev libegl1-mesa-dev libgles2-mesa-dev libgl1-mesa-dri
  libpugixml-dev libpng-dev zlib1g-dev nlohmann-json3-dev
  libmpg123-dev libspeexdsp-dev libfreetype-dev
  librsvg2-bin sox libsox-fmt-mp3 lame optipng imagemagick fonts-liberation
  festival festvox-us-slt-hts flite praat
  default-jdk-headless
  libgtest-dev googletest libbenchmark-dev
  python3 python3-numpy python3-pil
  fonts-dejavu-core
)

# The web build and its browser test (`make web`, `make web-test`) only:
# Debian's emscripten and Chromium, and the tools that fetch and unpack the
# libraries' source packages. `install-deps.sh --web` adds these.
WEB_PACKAGES=(emscripten chromium dpkg-dev)
# Node.js and npm for the browser test's driver, from Debian where the
# machine has none of its own.
command -v npm >/dev/null || WEB_PACKAGES+=(nodejs npm)
WEB_SOURCES=/etc/apt/sources.list.d/marel-web-src.sources

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if [ "${1:-}" = "--web" ]; then
  PACKAGES=("${WEB_PACKAGES[@]}")
  # Source lines for the same suites as the binary ones, so `apt-get source`
  # finds the versions this system ships.
  if [ ! -f "$WEB_SOURCES" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$WEB_SOURCES" >/dev/null
    $SUDO apt-get update -qq >/dev/null
  elif [ ! -f "$WEB_SOURCES" ] && [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee "${WEB_SOURCES%.sources}.list" >/dev/null
    $SUDO touch "$WEB_SOURCES"
    $SUDO apt-get update -qq >/dev/null
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
