#!/usr/bin/env bash
# The game as a family gets it: the Debian package of this build installed
# with dpkg into a scratch root, its menu entry, description and icons
# checked, and the installed program started headless from another folder,
# with no asset folder named and the build's asset folder hidden (an empty
# folder mounted over it, where mount namespaces are allowed): its title
# screen is the build tree's.
#   package_test.sh BUILD_DIR MAREL_BINARY BUILD_ASSET_DIR
set -euo pipefail
build="$1" marel="$(realpath "$2")" assets="$3"
src="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

MAREL_DEB_COMPRESS=gzip bash "$src/scripts/package.sh" "$build" "$work/out" >"$work/package.log" ||
  { cat "$work/package.log"; fail "make package failed"; }
deb="$(ls "$work"/out/marel_*.deb)"

# Every dependency is a package of this machine's, and the window's library is one.
depends="$(dpkg-deb -f "$deb" Depends)"
case "$depends" in *libsdl2-2.0-0*) ;; *) fail "Depends lacks SDL2: $depends" ;; esac
for p in $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g'); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fail "Depends names $p, not installed here"
done

# Installed the way dpkg installs it, into a root of its own.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg could not install the package"; }
dpkg --root="$root" -s marel | grep -q "^Status: install ok installed" || fail "dpkg does not list marel as installed"

share="$root/usr/share"
desktop-file-validate "$share/applications/org.marel.Marel.desktop" || fail "the menu entry does not validate"
appstreamcli validate --no-net "$share/metainfo/org.marel.Marel.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "the metainfo does not validate"; }
icon="$(sed -n 's/^Icon=//p' "$share/applications/org.marel.Marel.desktop")"
for size in 16 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no $size px icon"
  got="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")"
  [ "$got" = "${size}x${size}" ] || fail "the $size px icon is $got"
done
[ -f "$share/marel/atlas.txt" ] || fail "no assets in share/marel"

# The title, drawn by the installed program from elsewhere and by the build's.
mkdir -p "$work/elsewhere" "$work/empty"
shot=(--headless --seconds 11 --seed 7 --screenshot 11:title.png)
installed=(env -u MAREL_ASSET_DIR "$root/usr/bin/marel" "${shot[@]}" --data-dir "$work/elsewhere/data")
if unshare --mount true 2>/dev/null; then
  # shellcheck disable=SC2016
  (cd "$work/elsewhere" && unshare --mount sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
    "$work/empty" "$assets" "${installed[@]}" >"$work/installed.log" 2>&1) ||
    { cat "$work/installed.log"; fail "the installed program did not run on its own assets"; }
else
  echo "[   NOTE   ] no mount namespace here: the build's asset folder stays visible"
  (cd "$work/elsewhere" && "${installed[@]}" >"$work/installed.log" 2>&1) ||
    { cat "$work/installed.log"; fail "the installed program did not run"; }
fi
mkdir -p "$work/build-run"
(cd "$work/build-run" && "$marel" "${shot[@]}" --data-dir "$work/build-run/data" >"$work/build.log" 2>&1) ||
  { cat "$work/build.log"; fail "the build's program did not run"; }
cmp -s "$work/elsewhere/title.png" "$work/build-run/title.png" || fail "the installed title differs from the build's"
echo "package_test: $(basename "$deb") installed, validated, and its title matches the build's"
