# Shared by web.sh and the browser tests: the packages the web build needs,
# and Qt's base module built for WebAssembly with Debian's Emscripten and
# kept in the cache beside Qt for Windows. Sourced after setup.sh.
source "$SAILBOAT_ROOT/scripts/qt-cache.sh"

sailboat_web_packages=(
  emscripten ninja-build dpkg-dev perl zip brotli python3
)
# Only the browser tests need these.
sailboat_browser_packages=(
  chromium chromium-driver python3-selenium imagemagick firefox-esr webkit2gtk-driver xvfb
)

# Everything Qt for WebAssembly is configured with: part of the cache's name.
# Only Core, Gui and Widgets are built, statically and without threads, as
# Qt's WebAssembly platform requires; OpenGL stays, since the platform's
# backing store is built on it.
sailboat_web_qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_thread=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_network=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_imageformatplugin=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_sessionmanager=OFF
  # Built for size: nearly every byte the page downloads is Qt's.
  -DFEATURE_optimize_size=ON
)
# What the program never uses, switched off to make the module smaller; the
# browser tests use everything that stays. Qt for Windows is a build of its
# own and keeps all of it.
sailboat_web_qt_unused=(
  # Widgets and dialogs
  style_windows style_stylesheet effects itemviews treewidget listwidget tablewidget commandlinkbutton
  datetimeedit textbrowser splashscreen splitter formlayout lcdnumber radiobutton spinbox tabbar tabwidget
  combobox fontcombobox toolbar toolbox mainwindow dockwidget mdiarea statusbar menubar progressbar
  dial scroller graphicsview graphicseffect syntaxhighlighter rubberband statustip sizegrip calendarwidget
  keysequenceedit colordialog filedialog fontdialog progressdialog inputdialog errormessage wizard listview
  tableview treeview datawidgetmapper columnview completer fscompleter undoview whatsthis
  # Documents, pictures and services of the desktop
  textmarkdownreader textmarkdownwriter textodfwriter movie pdf systemtrayicon picture undocommand
  undostack undogroup desktopservices
  # Core
  mimetype_database sharedmemory systemsemaphore xmlstream xmlstreamreader xmlstreamwriter commandlineparser
  filesystemwatcher gestures jalalicalendar hijricalendar islamiccivilcalendar
)
for feature in "${sailboat_web_qt_unused[@]}"; do
  sailboat_web_qt_options+=("-DFEATURE_$feature=OFF")
done

# Changes to Qt's own files, made in a copy of the source (see
# sailboat_build_cached_qt); each fails the build where its file is not as
# expected, so that a new Qt is looked at again.
sailboat_web_qt_patch() {
  local src="$1" file
  # The platform embeds three fonts and the program shows DejaVu Sans only;
  # the font list's loop stops at the first font missing, so both the
  # resource list and the loop's list lose the other two.
  for file in src/plugins/platforms/wasm/CMakeLists.txt src/plugins/platforms/wasm/qwasmfontdatabase.cpp; do
    grep -q 'DejaVuSansMono.ttf' "$src/$file" || { echo "web-qt: $file names no DejaVuSansMono.ttf" >&2; return 1; }
    sed -i '/Vera\.ttf\|DejaVuSansMono\.ttf/d' "$src/$file"
  done
  # The compatibility definitions of removed functions include the headers
  # of the tool bar and the menu bar, switched off here; a static Qt keeps
  # no removed function anyway.
  file=src/widgets/compat/removed_api.cpp
  grep -q '^#if QT_WIDGETS_REMOVED_SINCE(6, 3)$' "$src/$file" || { echo "web-qt: $file has changed" >&2; return 1; }
  sed -i 's/^#if QT_WIDGETS_REMOVED_SINCE(6, 3)$/#if 0/' "$src/$file"
  # The common style's private header has its QHash only through a header
  # of the item views.
  file=src/widgets/styles/qcommonstyle_p.h
  grep -q '^#include "qcommonstyle.h"$' "$src/$file" || { echo "web-qt: $file has changed" >&2; return 1; }
  sed -i 's|^#include "qcommonstyle.h"$|#include "qcommonstyle.h"\n#include <QtCore/qhash.h>|' "$src/$file"
}

# emcc looks for its JavaScript helpers where Debian's node finds them; a
# node from elsewhere does not look there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

sailboat_web_qt_dir() {
  local emscripten digest
  emscripten="$(dpkg-query -W -f='${Version}' emscripten)"
  digest="$( (printf '%s\n' "${sailboat_web_qt_options[@]}" "$emscripten"; declare -f sailboat_web_qt_patch) |
    sha256sum | cut -c1-12)"
  echo "$(sailboat_cache_root)/qt-$(sailboat_qt_version_name)-wasm-emscripten-$digest"
}

# Qt finds Emscripten through an emsdk folder named by EMSDK, both when it is
# configured and when a program is. Debian's Emscripten is laid out in such
# a folder of links, inside the cache, so it outlives any clone.
sailboat_web_emsdk() {
  local emsdk="$1"
  [ -x "$emsdk/upstream/emscripten/emcc" ] && return 0
  rm -rf "$emsdk.new"
  mkdir -p "$emsdk.new/upstream/emscripten"
  # shellcheck disable=SC2016
  printf '%s\n' "import os" "emsdk_path = os.path.dirname(os.path.abspath(__file__))" \
    "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$emsdk.new/.emscripten"
  local entry
  for entry in /usr/share/emscripten/* /usr/share/emscripten/.emscripten; do
    ln -s "$entry" "$emsdk.new/upstream/emscripten/$(basename "$entry")"
  done
  for entry in emcc em++ emar emranlib; do
    ln -sf "/usr/bin/$entry" "$emsdk.new/upstream/emscripten/$entry"
  done
  rm -rf "$emsdk"
  mv "$emsdk.new" "$emsdk"
}

sailboat_web_emsdk_dir() { echo "$(sailboat_web_qt_dir)/emsdk"; }

# Builds Qt for WebAssembly unless the cache holds it, and prints its prefix.
# A program's build needs EMSDK set to sailboat_web_emsdk_dir as well.
sailboat_web_qt() {
  local dir
  dir="$(sailboat_web_qt_dir)"
  mkdir -p "$dir"
  sailboat_locked "$dir.emsdk.lock" sailboat_web_emsdk "$dir/emsdk"
  export EMSDK="$dir/emsdk"
  SAILBOAT_QT_PATCH=sailboat_web_qt_patch sailboat_build_cached_qt "$dir" "Qt for WebAssembly" cmake \
    -DCMAKE_TOOLCHAIN_FILE="$EMSDK/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${sailboat_web_qt_options[@]}"
}

# Lays out the page's folder and zips it:
#   sailboat_web_package BUILD_APP_DIR QT_PREFIX VERSION OUT
sailboat_web_package() {
  local app="$1" qt="$2" version="$3" out="$4"
  local name="sailboat-$version-web"
  local folder="$out/$name"
  rm -rf "$folder"
  mkdir -p "$folder/icons" "$folder/licenses/qt"
  cp "$app/index.html" "$app/sailboat.js" "$app/sailboat.wasm" "$app/manifest.webmanifest" \
    "$app/service-worker.js" "$folder/"
  cp "$app/icons/"*.png "$folder/icons/"
  cp "$SAILBOAT_ROOT/debian/copyright" "$folder/licenses/sailboat.txt"
  cp "$qt/licenses/"* "$folder/licenses/qt/"
  cp /usr/share/doc/emscripten/copyright "$folder/licenses/emscripten.txt"
  python3 "$SAILBOAT_ROOT/scripts/web_package.py" "$folder" sailboat --one-file "$out/sailboat-$version.html"

  sailboat_zip "$out" "$name" "$out/$name.zip"
  echo "Left in $out:"
  (cd "$out" && ls -ld "$name" && ls -l "$name.zip" "sailboat-$version.html")
}
