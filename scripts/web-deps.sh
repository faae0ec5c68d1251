#!/usr/bin/env bash
# Builds the C libraries the web build links (zlib, libpng, FreeType, pugixml,
# libmpg123, speexdsp) for WebAssembly from Debian's source packages, into a
# prefix under build/. Idempotent: a library whose stamp matches its pinned
# source version is not built again. Everything it prints goes to the log;
# on failure the log's tail is shown.
#
#   scripts/web-deps.sh [PREFIX]        (default build/web-deps/prefix)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
PREFIX=${1:-$ROOT/build/web-deps/prefix}
WORK=$ROOT/build/web-deps
SRC=$WORK/src
LOG=$WORK/web-deps.log
JOBS=${JOBS:-4}
[ "$JOBS" -gt 4 ] && JOBS=4
mkdir -p "$PREFIX/lib" "$PREFIX/include" "$SRC"
: >"$LOG"

# Debian's emcc runs its optimiser on Debian's node modules.
export NODE_PATH=/usr/share/nodejs
export EMCC_CFLAGS="-O2"

# Source package, then the Debian versions to take, best first. bookworm's
# versions; a security update's source can vanish from the archive (its
# upstream signature file, say), so the release version stands behind it.
SOURCES=(
  "zlib 1:1.2.13.dfsg-1+deb12u1 1:1.2.13.dfsg-1"
  "libpng1.6 1.6.39-2+deb12u6 1.6.39-2+deb12u5 1.6.39-2"
  "freetype 2.12.1+dfsg-5+deb12u4 2.12.1+dfsg-5"
  "pugixml 1.13-0.2"
  "mpg123 1.31.2-1+deb12u1 1.31.2-1"
  "speexdsp 1.2.1-1"
)

fail() {
  echo "web-deps: $*" >&2
  echo "--- last lines of $LOG ---" >&2
  tail -n 30 "$LOG" >&2
  exit 1
}

# Checks every file of a .dsc that is present against its SHA-256 line, so
# nothing unpacked or built here is other than what the archive lists.
verify_dsc() {
  local dsc=$1 dir
  dir=$(dirname "$dsc")
  awk '/^Checksums-Sha256:/{on=1;next} /^[^ ]/{on=0} on&&NF==3{print $1, $3}' "$dsc" |
    while read -r sum file; do
      [ -f "$dir/$file" ] || { case $file in *.asc) continue ;; *) echo "missing $file"; return 1 ;; esac; }
      echo "$sum  $dir/$file" | sha256sum --check --quiet - || return 1
    done
}

# Fetches one source package at the first version the archive still has and
# unpacks it with Debian's patches; prints the source tree and the version.
fetch_source() {
  local pkg=$1; shift
  local ver tree dl
  for ver in "$@"; do
    local upstream=${ver#*:}
    upstream=${upstream%-*}
    tree=$SRC/$pkg-$upstream-${ver##*-}
    if [ -f "$tree/.unpacked" ]; then
      echo "$tree $ver"
      return 0
    fi
    dl=$SRC/dl-$pkg-${ver//:/_}
    rm -rf "$dl" && mkdir -p "$dl"
    # The download may miss an upstream signature file (it is not needed:
    # the archive's own checksums are checked below).
    (cd "$dl" && apt-get source -qq --download-only "$pkg=$ver") >>"$LOG" 2>&1 || true
    local dsc
    dsc=$(ls "$dl"/*.dsc 2>/dev/null | head -n1 || true)
    [ -n "$dsc" ] || continue
    verify_dsc "$dsc" >>"$LOG" 2>&1 || { echo "web-deps: $pkg $ver fails its checksums" >>"$LOG"; continue; }
    rm -rf "$tree"
    dpkg-source --no-check -x "$dsc" "$tree" >>"$LOG" 2>&1 || continue
    touch "$tree/.unpacked"
    echo "$tree $ver"
    return 0
  done
  return 1
}

# Bumped when a build recipe below changes, so cached prefixes are redone.
RECIPES=4
stamp_ok() { [ -f "$PREFIX/.stamp-$1" ] && [ "$(cat "$PREFIX/.stamp-$1")" = "$2 recipes $RECIPES" ]; }

build_one() {
  local pkg=$1 tree=$2
  local b=$tree/_wasm
  rm -rf "$b" && mkdir -p "$b"
  case $pkg in
    zlib)
      (cd "$tree" && emconfigure ./configure --static --prefix="$PREFIX" &&
        emmake make -j"$JOBS" libz.a && emmake make install) ;;
    libpng1.6)
      (cd "$b" && emcmake cmake .. -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
        -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" &&
        emmake make -j"$JOBS" png_static && emmake make install) ;;
    freetype)
      # Against our zlib: FreeType's own copy would clash with it at link time.
      (cd "$b" && emcmake cmake .. -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" &&
        emmake make -j"$JOBS" && emmake make install) ;;
    pugixml)
      (cd "$b" && emcmake cmake .. -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF &&
        emmake make -j"$JOBS" && emmake make install) ;;
    mpg123)
      # Only the decoding library: no output modules, no network, no threads.
      (cd "$b" && emconfigure ../configure --prefix="$PREFIX" --host=wasm32-unknown-none \
        --disable-shared --enable-static --with-cpu=generic_fpu --disable-modules --disable-network \
        --with-audio=dummy --with-default-audio=dummy --disable-largefile &&
        emmake make -j"$JOBS" src/libmpg123/libmpg123.la &&
        cp src/libmpg123/.libs/libmpg123.a "$PREFIX/lib/" &&
        cp src/libmpg123/mpg123.h ../src/libmpg123/fmt123.h "$PREFIX/include/" &&
        mkdir -p "$PREFIX/lib/pkgconfig" && cp libmpg123.pc "$PREFIX/lib/pkgconfig/") ;;
    speexdsp)
      (cd "$b" && emconfigure ../configure --prefix="$PREFIX" --host=wasm32-unknown-none \
        --disable-shared --enable-static --disable-examples --disable-neon --disable-sse &&
        emmake make -j"$JOBS" -C libspeexdsp && emmake make -C libspeexdsp install &&
        emmake make -C include install &&
        mkdir -p "$PREFIX/lib/pkgconfig" && cp speexdsp.pc "$PREFIX/lib/pkgconfig/") ;;
  esac
}

command -v emcc >/dev/null || fail "emcc not found (scripts/install-deps.sh --web installs Debian's emscripten)"
for line in "${SOURCES[@]}"; do
  read -r pkg versions <<<"$line"
  # shellcheck disable=SC2086
  got=$(fetch_source "$pkg" $versions) || fail "no source of $pkg at any of: $versions"
  tree=${got% *}
  ver=${got#* }
  if stamp_ok "$pkg" "$ver"; then continue; fi
  echo "web-deps: building $pkg $ver" | tee -a "$LOG"
  build_one "$pkg" "$tree" >>"$LOG" 2>&1 || fail "building $pkg $ver failed"
  echo "$ver recipes $RECIPES" >"$PREFIX/.stamp-$pkg"
done
# GLES 2 in a browser is WebGL, which emcc links itself (its GL library): the
# game's build looks it up as "glesv2" and finds nothing more to add.
cat >"$PREFIX/lib/pkgconfig/glesv2.pc" <<PC
Name: glesv2
Description: OpenGL ES 2 as WebGL 1, from emscripten's own GL library
Version: 2.0
Libs:
Cflags:
PC

# What went in, for the record and for the web build's own stamp.
for line in "${SOURCES[@]}"; do
  read -r pkg _ <<<"$line"
  echo "$pkg $(cut -d' ' -f1 "$PREFIX/.stamp-$pkg")"
done >"$PREFIX/versions.txt"
