# shellcheck shell=bash
# What every script of the project needs beside the set-up: the log, the
# cache's root, a lock for what clones share there, the program's version
# and a reproducible zip. Sourced by setup.sh.

sailboat_log() { echo "$@" >&2; }

sailboat_cache_root() { echo "${XDG_CACHE_HOME:-$HOME/.cache}/sailboat"; }

# sailboat_locked LOCKFILE COMMAND...: runs the command while holding the
# lock, so that two builds sharing the cache do not fill one folder at once.
sailboat_locked() {
  local lock="$1"
  shift
  mkdir -p "$(dirname "$lock")"
  (
    flock 9
    "$@"
  ) 9>"$lock"
}

# The program's version, from the project's CMakeLists.txt.
sailboat_version() {
  sed -n 's/^project(sailboat VERSION \([0-9.]*\).*/\1/p' "$SAILBOAT_ROOT/CMakeLists.txt"
}

# sailboat_zip PARENT NAME ZIP: zips the folder PARENT/NAME into ZIP, every
# file dated by the last commit (or SOURCE_DATE_EPOCH) and in a fixed
# order, so that the same tree gives the same zip.
sailboat_zip() {
  local parent="$1" name="$2" zip="$3"
  rm -f "$zip"
  (cd "$parent" && find "$name" -exec touch -d "@${SOURCE_DATE_EPOCH:-$(git -C "$SAILBOAT_ROOT" log -1 --format=%ct 2>/dev/null || date +%s)}" {} + &&
    find "$name" -type f | LC_ALL=C sort | zip -q -X -9 "$zip" -@)
}
