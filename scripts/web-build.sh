# shellcheck shell=bash
# Shared by web.sh, test.sh and bench.sh: the packages the web build and the
# browser tests need, the build with Debian's Emscripten, and the page's
# folder, zip and one-file page. Sourced after setup.sh.

# shellcheck disable=SC2034 # for the scripts that source this
sailboat_web_packages=(
  emscripten binaryen esbuild ninja-build zip brotli python3
)
# Only the browser tests need these.
# shellcheck disable=SC2034 # for the scripts that source this
sailboat_browser_packages=(
  chromium chromium-driver python3-selenium imagemagick firefox-esr webkit2gtk-driver xvfb xclip locales
)

# emcc looks for its JavaScript helpers where Debian's node finds them; a
# node from elsewhere does not look there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# sailboat_web_build BUILD CMAKE_OPTION...: the program for the web, compiled
# for speed across its files and linked for size (the link step, which runs
# binaryen, takes -Oz over the -O2 before it). Compiled for size, the module
# was 15 kB smaller but took 2 ms more of main() in Chromium and 9 ms more
# in WebKit, and the first command twice as long in Chromium
# (docs/PERFORMANCE.md).
sailboat_web_build() {
  local build="$1"
  shift
  emcmake cmake -S "$SAILBOAT_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG -flto" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-Oz" "$@" \
    >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; return 1; }
  cmake --build "$build" --parallel "$(nproc)"
}

# Lays out the page's folder and zips it, and leaves the one-file page:
#   sailboat_web_package BUILD_APP_DIR VERSION OUT
sailboat_web_package() {
  local app="$1" version="$2" out="$3"
  local name="sailboat-$version-web"
  local folder="$out/$name"
  rm -rf "$folder"
  mkdir -p "$folder/icons" "$folder/licenses"
  cp "$app/index.html" "$app/sailboat.js" "$app/sailboat.wasm" "$app/sailboat-page.js" "$app/sailboat.css" "$app/noscript.css" \
    "$app/manifest.webmanifest" "$app/service-worker.js" "$folder/"
  cp "$app/icons/"*.png "$folder/icons/"
  cp "$SAILBOAT_ROOT/debian/copyright" "$folder/licenses/sailboat.txt"
  cp /usr/share/doc/emscripten/copyright "$folder/licenses/emscripten.txt"
  python3 "$SAILBOAT_ROOT/scripts/web_package.py" "$folder" sailboat --one-file "$out/sailboat-$version.html"
  # The folder opened from a disk points to the one-file page beside it.
  cp "$out/sailboat-$version.html" "$folder/"

  sailboat_zip "$out" "$name" "$out/$name.zip"
  echo "Left in $out:"
  (cd "$out" && ls -ld "$name" && ls -l "$name.zip" "sailboat-$version.html")
}
