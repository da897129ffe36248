#!/usr/bin/env bash
# Builds the program for the web browser on Debian 12 and leaves in dist/ a
# folder that any static web server can serve, and a zip of it.
#
# Qt's base module is built once for WebAssembly with Debian's Emscripten,
# from Debian's own qt6-base source package of the host Qt's version, and
# kept in ${XDG_CACHE_HOME:-~/.cache}/sailboat/ beside Qt for Windows.
#
#   ./web.sh [--out DIR] [--serve [PORT]] [--node-tests] [--bench-floor]
#
# --serve serves the folder on 127.0.0.1 afterwards and prints the address.
# --node-tests also builds the GUI-free unit tests for WebAssembly and runs
# them under node. --bench-floor also builds the plain-Qt program that
# bench.sh measures the page against, into build-web/bench/.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
source "$SAILBOAT_ROOT/scripts/web-qt.sh"

out="$SAILBOAT_ROOT/dist"
serve=""
node_tests=0
bench_floor=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
    --serve)
      serve=8000
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then serve="$2"; shift; fi
      shift ;;
    --node-tests) node_tests=1; shift ;;
    --bench-floor) bench_floor=ON; shift ;;
    *) echo "usage: $0 [--out DIR] [--serve [PORT]] [--node-tests] [--bench-floor]" >&2; exit 2 ;;
  esac
done

total_started=$SECONDS

stage "Installing what is missing"
sailboat_install_missing "${sailboat_packages[@]}" "${sailboat_web_packages[@]}"

stage "Qt for WebAssembly"
qt_prefix="$(sailboat_web_qt)"
echo "Qt for WebAssembly: $qt_prefix"
EMSDK="$(sailboat_web_emsdk_dir)"
export EMSDK

stage "The program for the web"
build="$SAILBOAT_ROOT/build-web"
# The program, like Qt, built and linked for size: emcc's link step runs
# binaryen at the same level.
size_flags=(-DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG")
sailboat_cross_build "$build" "$qt_prefix" sailboat -DSAILBOAT_WEB_BENCH="$bench_floor" "${size_flags[@]}"
if [ "$bench_floor" = ON ]; then
  cmake --build "$build" --parallel "$(nproc)" --target plain_forms
  # Laid out as the page is, so that both are served alike.
  python3 "$SAILBOAT_ROOT/scripts/web_package.py" "$build/bench" plain_forms
fi

stage "The folder and the zip"
version="$(sailboat_version)"
sailboat_web_package "$build/app" "$qt_prefix" "$version" "$out"

if [ "$node_tests" = 1 ]; then
  stage "The GUI-free unit tests under node"
  tests="$SAILBOAT_ROOT/build-web-tests"
  # Node 18 and later fetch files the way a browser does, which emcc's
  # output for node does not expect.
  cmake -S "$SAILBOAT_ROOT" -B "$tests" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$EMSDK/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=Release "${size_flags[@]}" -DSAILBOAT_GUI=OFF -DSAILBOAT_E2E=OFF
  cmake --build "$tests" --parallel "$(nproc)"
  (cd "$tests" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
fi

stage ""
printf '== web.sh: %d s in all on %d cores\n' $((SECONDS - total_started)) "$(nproc)"

if [ -n "$serve" ]; then
  folder="$out/sailboat-$version-web"
  echo "Serving $folder"
  echo "Open http://127.0.0.1:$serve/ in a browser; Ctrl+C stops the server."
  exec python3 "$SAILBOAT_ROOT/scripts/serve.py" --bind 127.0.0.1 --port "$serve" "$folder"
fi
