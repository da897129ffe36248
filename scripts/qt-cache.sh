# shellcheck shell=bash
# The Windows build's Qt: Debian's qt6-base source of the host Qt's version,
# fetched once into the cache, and Qt built from it into the cache.
# Sourced after setup.sh, by windows-qt.sh.
#
# Nothing kept in the cache may refer to the clone that filled it: a file a
# cached Qt needs at every use (a toolchain file) is copied into the cache
# beside that Qt.

sailboat_qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }

# A file or folder name made of the host Qt's Debian version.
sailboat_qt_version_name() {
  local version
  version="$(sailboat_qt_version)"
  echo "${version//[^A-Za-z0-9.+-]/_}"
}

# Fetches Debian's qt6-base source of the given version into DIR through an
# apt configuration of its own: the machine's package sources as source
# lists, kept beside the download, so the machine's own apt stays untouched.
sailboat_fetch_qt_source() {
  local version="$1" dir="$2"
  local apt="$dir/apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$apt/sources.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt/sources.list.d/$(basename "$file")"
  done
  local options=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "Debug::NoLocking=1"
  )
  apt-get "${options[@]}" update >&2
  (cd "$dir" && apt-get "${options[@]}" source --download-only "qt6-base=$version" >&2)
  (cd "$dir" && dpkg-source --no-check -x qt6-base_*.dsc src >&2)
  rm -rf "$apt" "$dir"/qt6-base_*
}

sailboat_qt_source_unlocked() {
  local dir="$1"
  [ -f "$dir/.complete" ] && return 0
  rm -rf "$dir"
  mkdir -p "$dir"
  sailboat_log "Fetching the qt6-base $(sailboat_qt_version) source"
  sailboat_fetch_qt_source "$(sailboat_qt_version)" "$dir"
  touch "$dir/.complete"
}

# Prints the folder of the unpacked qt6-base source, fetching it unless the
# cache holds it. Every Qt build of the cache uses this one copy.
sailboat_qt_source() {
  local dir
  dir="$(sailboat_cache_root)/qt6-base-$(sailboat_qt_version_name)-source"
  sailboat_locked "$dir.lock" sailboat_qt_source_unlocked "$dir"
  echo "$dir/src"
}

# sailboat_build_cached_qt DIR NAME CONFIGURE...: builds Qt from the shared
# source into DIR/install unless DIR holds a complete build, and prints the
# prefix. CONFIGURE is the command, without source and build folders, that
# configures Qt. The build tree, ten times the install, is not kept.
sailboat_build_cached_qt() {
  local dir="$1" name="$2"
  shift 2
  sailboat_locked "$dir.lock" sailboat_build_cached_qt_unlocked "$dir" "$name" "$@"
  echo "$dir/install"
}

sailboat_build_cached_qt_unlocked() {
  local dir="$1" name="$2"
  shift 2
  local prefix="$dir/install"
  if [ -f "$prefix/.complete" ]; then
    sailboat_log "$name from the cache"
    return 0
  fi
  local source
  source="$(sailboat_qt_source)"
  rm -rf "$dir/build" "$dir/source" "$prefix"
  mkdir -p "$dir"
  local started=$SECONDS
  sailboat_log "Configuring $name"
  "$@" -G Ninja -S "$source" -B "$dir/build" -DCMAKE_INSTALL_PREFIX="$prefix" >&2
  sailboat_log "Building $name on $(nproc) cores"
  cmake --build "$dir/build" --parallel "$(nproc)" >&2
  cmake --install "$dir/build" >&2
  mkdir -p "$prefix/licenses"
  cp "$source/LICENSES/"* "$prefix/licenses/"
  cp "$source/debian/copyright" "$prefix/licenses/debian-copyright"
  rm -rf "$dir/build" "$dir/source"
  touch "$prefix/.complete"
  sailboat_log "$name built in $((SECONDS - started)) s"
}

# sailboat_cross_build BUILD QT_PREFIX TARGET CMAKE_OPTION...: the program
# built against a cross-built Qt from the same CMakeLists.txt. The tools
# that run during the build belong to the build machine, so they come from
# a native build first.
sailboat_cross_build() {
  local build="$1" qt="$2" target="$3"
  shift 3
  cmake -S "$SAILBOAT_ROOT" -B "$SAILBOAT_ROOT/build-host-tools" -DCMAKE_BUILD_TYPE=Release -DSAILBOAT_TESTS=OFF >/dev/null
  cmake --build "$SAILBOAT_ROOT/build-host-tools" --parallel "$(nproc)" --target icon_to_raw png_to_ico >/dev/null
  # CMake keeps the toolchain of a build folder's first configuration and
  # ignores a new one, so a folder made against another cached Qt would go
  # on linking that one.
  local toolchain="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
  if [ -f "$build/CMakeCache.txt" ] &&
    ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$build/CMakeCache.txt"; then
    rm -rf "$build"
  fi
  cmake -S "$SAILBOAT_ROOT" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DSAILBOAT_TESTS=OFF -DSAILBOAT_E2E=OFF \
    -DSAILBOAT_HOST_TOOLS="$SAILBOAT_ROOT/build-host-tools/resources" "$@"
  cmake --build "$build" --parallel "$(nproc)" --target "$target"
}
