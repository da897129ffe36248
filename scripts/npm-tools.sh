# shellcheck shell=bash
# The browser tests' tools from the npm registry, at fixed versions, kept in
# the cache beside the Qt builds: axe-core, which checks the page's
# accessibility, and puppeteer-core, which drives Firefox. Sourced after
# setup.sh.
# shellcheck disable=SC2034 # for the scripts that source this
sailboat_npm_tools=(axe-core@4.14.1 puppeteer-core@26.3.0)

# Lighthouse, for ./bench.sh only.
# shellcheck disable=SC2034 # for the scripts that source this
sailboat_bench_npm_tools=(lighthouse@12.2.3)

# Installs the tools PACKAGE... into DIR, whole or not at all.
sailboat_install_npm_tools() {
  local dir="$1"
  shift
  [ -f "$dir/.complete" ] && return 0
  rm -rf "$dir.partial"
  mkdir -p "$dir.partial"
  # The packages run nothing of their own at install time; npm checks each
  # against the registry's digest.
  (cd "$dir.partial" && npm install --no-audit --no-fund --ignore-scripts --prefix . "$@" >&2)
  touch "$dir.partial/.complete"
  rm -rf "$dir"
  mv "$dir.partial" "$dir"
}

# Prints the folder whose node_modules holds the tools PACKAGE... (the
# tests' unless told), installing them the first time.
sailboat_npm_folder() {
  # The machine's own Node.js and npm, or else Debian's.
  command -v npm >/dev/null || sailboat_install_missing nodejs npm
  local dir tools=("$@")
  [ ${#tools[@]} -eq 0 ] && tools=("${sailboat_npm_tools[@]}")
  dir="$(sailboat_cache_root)/npm-$(printf '%s\n' "${tools[@]}" | sha256sum | cut -c1-12)"
  [ -f "$dir/.complete" ] || sailboat_locked "$dir.lock" sailboat_install_npm_tools "$dir" "${tools[@]}"
  echo "$dir"
}
