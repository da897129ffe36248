# shellcheck shell=bash
# Shared by windows.sh and the tests under Wine: the packages the Windows
# build needs, Qt's base module cross-built for Windows and kept in a cache,
# and the program's folder, zip and installer. Sourced after setup.sh.
source "$SAILBOAT_ROOT/scripts/qt-cache.sh"

# shellcheck disable=SC2034 # for the scripts that source this
sailboat_windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ninja-build dpkg-dev perl
  nsis zip unzip
)
# Only the tests under Wine need these.
# shellcheck disable=SC2034 # for the scripts that source this
sailboat_wine_packages=(
  wine wine64 fonts-wine xvfb xdotool x11-utils imagemagick
)

# Everything Qt's base module is configured with: it is part of the cache's
# name, so a change builds a new Qt. Only what the program uses is built:
# Core, Gui, Widgets, the Windows platform plugin and the Vista style.
# shellcheck disable=SC2034 # for the scripts that source this
sailboat_windows_qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_network=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_direct2d=OFF
  -DFEATURE_directwrite3=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_imageformatplugin=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_sessionmanager=OFF
)

# The cache folder of Qt for Windows, made of the host Qt's Debian version
# and a digest of the options and the toolchain file.
sailboat_windows_qt_dir() {
  local digest
  digest="$(printf '%s\n' "${sailboat_windows_qt_options[@]}" "$(cat "$SAILBOAT_ROOT/cmake/mingw-w64-x86_64.cmake")" |
    sha256sum | cut -c1-12)"
  echo "$(sailboat_cache_root)/qt-$(sailboat_qt_version_name)-mingw-w64-x86_64-$digest"
}

# Builds Qt for Windows unless the cache holds it, and prints its prefix.
sailboat_windows_qt() {
  local dir
  dir="$(sailboat_windows_qt_dir)"
  # Qt's generated toolchain file loads this one at every use, so the copy
  # in the cache is what it names, not the file in this clone.
  mkdir -p "$dir"
  cp "$SAILBOAT_ROOT/cmake/mingw-w64-x86_64.cmake" "$dir/mingw-w64-x86_64.cmake.new"
  mv "$dir/mingw-w64-x86_64.cmake.new" "$dir/mingw-w64-x86_64.cmake"
  sailboat_build_cached_qt "$dir" "Qt for Windows" cmake \
    -DCMAKE_TOOLCHAIN_FILE="$dir/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${sailboat_windows_qt_options[@]}"
}

# The MinGW-w64 folders that hold the DLLs a program built with it needs.
# shellcheck disable=SC2034 # for the scripts that source this
sailboat_mingw_dll_dirs=(
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix
  /usr/x86_64-w64-mingw32/lib
)

# Copies into FOLDER every DLL that the program files in it import and that
# Qt or MinGW-w64 supplies, and then theirs; Windows' own DLLs stay out.
sailboat_copy_needed_dlls() {
  local folder="$1" qt="$2"
  local found=1 file dll dir
  while [ $found -eq 1 ]; do
    found=0
    while IFS= read -r file; do
      while IFS= read -r dll; do
        [ -e "$folder/$dll" ] && continue
        for dir in "$qt/bin" "${sailboat_mingw_dll_dirs[@]}"; do
          if [ -f "$dir/$dll" ]; then
            cp "$dir/$dll" "$folder/$dll"
            found=1
            break
          fi
        done
      done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
    done < <(find "$folder" -name '*.exe' -o -name '*.dll')
  done
}

# Lays out the program's folder, zips it and makes the installer:
#   sailboat_windows_package EXE QT_PREFIX VERSION OUT
sailboat_windows_package() {
  local exe="$1" qt="$2" version="$3" out="$4"
  local name="sailboat-$version-windows-x86_64"
  local deploy
  deploy="$(dirname "$(dirname "$exe")")/deploy"
  local folder="$deploy/$name"
  rm -rf "$deploy"
  mkdir -p "$folder/platforms" "$folder/styles" "$folder/licenses/qt" "$folder/licenses/mingw-w64" "$out"

  cp "$exe" "$folder/sailboat.exe"
  cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
  sailboat_copy_needed_dlls "$folder" "$qt"
  # Qt looks for its plugins beside the program and nowhere else.
  printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\n' >"$folder/qt.conf"

  cp "$SAILBOAT_ROOT/debian/copyright" "$folder/licenses/sailboat.txt"
  cp "$qt/licenses/"* "$folder/licenses/qt/"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/licenses/mingw-w64/gcc-runtime.txt"
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licenses/mingw-w64/winpthreads.txt"
  find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

  sailboat_zip "$deploy" "$name" "$out/$name.zip"

  # The installer's file list, so the uninstaller removes exactly what it put.
  local nsh="$deploy/files.nsh" file dir
  : >"$nsh"
  while IFS= read -r dir; do
    printf 'SetOutPath "$INSTDIR%s"\n' "$(printf '%s' "${dir#.}" | tr / '\\')" >>"$nsh"
    while IFS= read -r file; do
      printf 'File "%s"\n' "$folder/${file#./}" >>"$nsh"
    done < <(cd "$folder" && find "$dir" -maxdepth 1 -type f | LC_ALL=C sort)
  done < <(cd "$folder" && find . -type d | LC_ALL=C sort)
  local uninstall="$deploy/uninstall-files.nsh"
  : >"$uninstall"
  (cd "$folder" && find . -type f | LC_ALL=C sort) | while IFS= read -r file; do
    printf 'Delete "$INSTDIR\\%s"\n' "$(printf '%s' "${file#./}" | tr / '\\')"
  done >>"$uninstall"
  (cd "$folder" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while IFS= read -r dir; do
    printf 'RMDir "$INSTDIR\\%s"\n' "$(printf '%s' "${dir#./}" | tr / '\\')"
  done >>"$uninstall"

  makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" \
    -DFILES="$nsh" -DUNINSTALL_FILES="$uninstall" \
    -DICON="$(dirname "$deploy")/resources/icons/sailboat.ico" \
    -DOUTFILE="$out/sailboat-$version-setup.exe" \
    "$SAILBOAT_ROOT/resources/windows/sailboat.nsi"

  echo "Left in $out:"
  (cd "$out" && ls -l "$name.zip" "sailboat-$version-setup.exe")
}
