#!/usr/bin/env bash
# Builds the Debian package from a copy of this tree and leaves it in dist/
# (or in the folder given with --out), then checks it with lintian,
# appstreamcli and desktop-file-validate. Installs the missing build
# dependencies with apt-get, as run.sh does.
#
#   ./package.sh [--out FOLDER]
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

out="$SAILBOAT_ROOT/dist"
if [ "${1:-}" = "--out" ] && [ -n "${2:-}" ]; then
  out="$2"
elif [ $# -ne 0 ]; then
  echo "usage: $0 [--out FOLDER]" >&2
  exit 2
fi

sailboat_install_missing "${sailboat_packages[@]}" "${sailboat_package_packages[@]}"

# dpkg-buildpackage writes its results beside the source tree, so the source
# is copied into a folder of its own first, leaving out every build tree.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
version="$(dpkg-parsechangelog -l "$SAILBOAT_ROOT/debian/changelog" -S Version)"
source="$scratch/sailboat-$version"
mkdir -p "$source"
tar -C "$SAILBOAT_ROOT" --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . | tar -C "$source" -xf -

(cd "$source" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) >"$scratch/build.log" 2>&1 || {
  tail -n 40 "$scratch/build.log" >&2
  exit 1
}

mkdir -p "$out"
changes="$(find "$scratch" -maxdepth 1 -name 'sailboat_*.changes' -print -quit)"
deb="$(find "$scratch" -maxdepth 1 -name 'sailboat_*.deb' -print -quit)"
cp "$scratch"/*.deb "$scratch"/*.changes "$scratch"/*.buildinfo "$out"/
deb="$out/$(basename "$deb")"

echo "== lintian"
lintian --fail-on error,warning --info --display-info "$out/$(basename "$changes")"
echo "== appstreamcli validate"
unpacked="$scratch/unpacked"
dpkg-deb -x "$deb" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
echo "== desktop-file-validate"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop && echo "no problems"
echo "Built $deb"
