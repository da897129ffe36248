# shellcheck shell=bash
# Shared by run.sh and test.sh: installs the Debian packages the build and the
# tests need, then configures and builds into build/. Sourced, not run.

SAILBOAT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SAILBOAT_BUILD="${SAILBOAT_BUILD:-$SAILBOAT_ROOT/build}"
source "$SAILBOAT_ROOT/scripts/common.sh"

# shellcheck disable=SC2034 # for the scripts that source this
sailboat_packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core
  libgtest-dev libx11-dev
)
# Only the tests and benchmarks need these.
# shellcheck disable=SC2034 # for the scripts that source this
sailboat_test_packages=(
  xvfb xdotool x11-utils imagemagick
  clang libclang-rt-14-dev libbenchmark-dev libxdamage-dev
  python3 qt6ct openbox dbus at-spi2-core python3-pyatspi orca xclip optipng x11-xserver-utils
  weston qt6-wayland locales
)

# What ./package.sh needs to build and check the Debian package.
# shellcheck disable=SC2034 # for the scripts that source this
sailboat_package_packages=(
  debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils
)

sailboat_install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # Another apt-get may hold the package locks, as Debian's daily job does
  # on a fresh machine: the install waits for them up to ten minutes, and so
  # does the update, whose lock apt itself does not wait for.
  local wait=(-o DPkg::Lock::Timeout=600) log tries=0
  log="$(mktemp)"
  until "${sudo[@]}" apt-get "${wait[@]}" update >"$log" 2>&1; do
    if ! grep -q "Could not get lock" "$log" || [ "$tries" -ge 120 ]; then
      cat "$log"
      rm -f "$log"
      return 1
    fi
    [ "$tries" = 0 ] && echo "Waiting for another apt-get, which holds the package lists, for up to 10 minutes..."
    tries=$((tries + 1))
    sleep 5
  done
  cat "$log"
  rm -f "$log"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y --no-install-recommends "${missing[@]}"
}

# Configures with the given options and builds SAILBOAT_TARGET (every target
# when it is unset).
sailboat_build() {
  cmake -S "$SAILBOAT_ROOT" -B "$SAILBOAT_BUILD" "$@"
  cmake --build "$SAILBOAT_BUILD" --parallel "$(nproc)" ${SAILBOAT_TARGET:+--target "$SAILBOAT_TARGET"}
}

# stage NAME: prints the time the previous stage took and starts the next;
# an empty NAME only ends the previous one.
stage_started=$SECONDS
stage_name=""
stage() {
  [ -n "$stage_name" ] && printf '== %s: %d s\n' "$stage_name" $((SECONDS - stage_started))
  stage_name="$1"
  stage_started=$SECONDS
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}
