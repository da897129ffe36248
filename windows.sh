#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows on Debian 12 and leaves in dist/
# a zip of the program's folder and an NSIS installer.
#
# Qt's base module is built once from Debian's own qt6-base source package,
# of the host Qt's version, and kept in
# ${XDG_CACHE_HOME:-~/.cache}/sailboat/ under a name made of that version and
# the build options; later runs reuse it.
#
#   ./windows.sh [--out DIR]
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
source "$SAILBOAT_ROOT/scripts/windows-qt.sh"

out="$SAILBOAT_ROOT/dist"
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
    *) echo "usage: $0 [--out DIR]" >&2; exit 2 ;;
  esac
done

total_started=$SECONDS

stage "Installing what is missing"
sailboat_install_missing "${sailboat_packages[@]}" "${sailboat_windows_packages[@]}"

stage "Qt for Windows"
qt_prefix="$(sailboat_windows_qt)"
echo "Qt for Windows: $qt_prefix"

stage "The program for Windows"
build="$SAILBOAT_ROOT/build-windows"
sailboat_cross_build "$build" "$qt_prefix" sailboat

stage "The zip and the installer"
version="$(sailboat_version)"
sailboat_windows_package "$build/app/sailboat.exe" "$qt_prefix" "$version" "$out"

stage ""
printf '== windows.sh: %d s in all on %d cores\n' $((SECONDS - total_started)) "$(nproc)"
