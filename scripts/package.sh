#!/usr/bin/env bash
# `make package`: the Debian package of the game, from an install tree of the
# build given (prefix /usr, the program stripped), its Depends worked out by
# dpkg-shlibdeps from the libraries the program links.
#   package.sh BUILD_DIR OUT_DIR      -> OUT_DIR/marel_VERSION_ARCH.deb
# MAREL_DEB_COMPRESS (default xz) is handed to dpkg-deb -Z; tests use gzip.
set -euo pipefail
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
root_dir="$(cd "$(dirname "$0")/.." && pwd)"
# The version is the newest release the AppStream description names.
version="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root_dir/packaging/org.marel.Marel.metainfo.xml" | head -n 1)"
arch="$(dpkg --print-architecture)"
work="$(mktemp -d "$out/package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/root"

DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >"$work/install.log"
[ -x "$stage/usr/bin/marel" ] || { echo "package: the install tree has no usr/bin/marel" >&2; exit 1; }

# dpkg-shlibdeps wants to stand in a source tree with debian/control.
mkdir -p "$work/src/debian"
printf 'Source: marel\n\nPackage: marel\nArchitecture: any\n' >"$work/src/debian/control"
depends="$(cd "$work/src" && dpkg-shlibdeps -O -e"$stage/usr/bin/marel" 2>"$work/shlibdeps.log" |
  sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "package: dpkg-shlibdeps named no dependencies:" >&2; cat "$work/shlibdeps.log" >&2; exit 1; }

size_kb="$(du -sk "$stage/usr" | cut -f1)"
mkdir -p "$stage/DEBIAN"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: marel
Version: $version
Architecture: $arch
Maintainer: The Marel studio <games@marel.invalid>
Installed-Size: $size_kb
Depends: $depends
Recommends: libgl1-mesa-dri, libegl-mesa0
Section: games
Priority: optional
Description: picture-story game for children aged 3 to 7
 A young mermaid, Marel, is wished a happy birthday, wishes to see the
 world, is turned into a human, revives a prince, dines with him and
 accepts his proposal: eight short levels of animated characters with
 voiced captions and drag-a-tool activities.
CONTROL
deb="$out/marel_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Z"${MAREL_DEB_COMPRESS:-xz}" --build "$stage" "$deb" >/dev/null
echo "package: $deb ($(du -h "$deb" | cut -f1))"
echo "package: Depends: $depends"
