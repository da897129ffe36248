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

stage "Host tools"
# Tools that run during the build belong to the build machine.
cmake -S "$SAILBOAT_ROOT" -B "$SAILBOAT_ROOT/build-host-tools" -DCMAKE_BUILD_TYPE=Release -DSAILBOAT_TESTS=OFF >/dev/null
cmake --build "$SAILBOAT_ROOT/build-host-tools" --parallel "$(nproc)" --target icon_to_raw png_to_ico >/dev/null

stage "The program for Windows"
build="$SAILBOAT_ROOT/build-windows"
cmake -S "$SAILBOAT_ROOT" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSAILBOAT_TESTS=OFF -DSAILBOAT_E2E=OFF \
  -DSAILBOAT_HOST_TOOLS="$SAILBOAT_ROOT/build-host-tools/resources"
cmake --build "$build" --parallel "$(nproc)" --target sailboat

stage "The zip and the installer"
version="$(sed -n 's/^project(sailboat VERSION \([0-9.]*\).*/\1/p' "$SAILBOAT_ROOT/CMakeLists.txt")"
sailboat_windows_package "$build/app/sailboat.exe" "$qt_prefix" "$version" "$out"

stage ""
printf '== windows.sh: %d s in all on %d cores\n' $((SECONDS - total_started)) "$(nproc)"
