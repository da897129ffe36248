#!/usr/bin/env bash
# Builds the program for the web browser on Debian 12 with Debian's
# Emscripten and leaves in dist/ a folder that any static web server can
# serve, its zip, and the one-file page that runs from a disk.
#
#   ./web.sh [--out DIR] [--serve [PORT]] [--node-tests]
#
# --serve serves the folder on 127.0.0.1 afterwards and prints the address.
# --node-tests also builds the GUI-free unit tests for WebAssembly and runs
# them, and the page's script modules' tests, under node.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
source "$SAILBOAT_ROOT/scripts/web-build.sh"

out="$SAILBOAT_ROOT/dist"
serve=""
node_tests=0
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
    --serve)
      serve=8000
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then serve="$2"; shift; fi
      shift ;;
    --node-tests) node_tests=1; shift ;;
    *) echo "usage: $0 [--out DIR] [--serve [PORT]] [--node-tests]" >&2; exit 2 ;;
  esac
done

total_started=$SECONDS

stage "Installing what is missing"
sailboat_install_missing "${sailboat_packages[@]}" "${sailboat_web_packages[@]}"

stage "The program for the web"
build="$SAILBOAT_ROOT/build-web"
sailboat_web_build "$build" -DSAILBOAT_TESTS=OFF -DSAILBOAT_E2E=OFF

stage "The folder, the zip and the one-file page"
version="$(sailboat_version)"
sailboat_web_package "$build/app" "$version" "$out"

if [ "$node_tests" = 1 ]; then
  stage "The GUI-free unit tests and the page's script under node"
  tests="$SAILBOAT_ROOT/build-web-tests"
  # Node 18 and later fetch files the way a browser does, which emcc's
  # output for node does not expect.
  sailboat_web_build "$tests" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DSAILBOAT_GUI=OFF -DSAILBOAT_E2E=OFF
  (cd "$tests" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
  # Each module on its own must be well-formed script, and the joined one
  # too; then their tests.
  for module in "$SAILBOAT_ROOT/resources/web/js/"*.js "$SAILBOAT_ROOT/toolkit/web/"*.js "$build/app/sailboat-page.js"; do
    node --check "$module"
  done
  node --test "$SAILBOAT_ROOT/tests/web/js/"
fi

stage ""
printf '== web.sh: %d s in all on %d cores\n' $((SECONDS - total_started)) "$(nproc)"

if [ -n "$serve" ]; then
  folder="$out/sailboat-$version-web"
  echo "Serving $folder"
  echo "Open http://127.0.0.1:$serve/ in a browser; Ctrl+C stops the server."
  exec python3 "$SAILBOAT_ROOT/scripts/serve.py" --bind 127.0.0.1 --port "$serve" "$folder"
fi
