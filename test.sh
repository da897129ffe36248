#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, widget and
# end-to-end in the normal build; unit and widget tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer; each fuzz target for a
# bounded time. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

sailboat_install_missing "${sailboat_packages[@]}" "${sailboat_test_packages[@]}" "${sailboat_package_packages[@]}"
jobs="$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

echo "== Sanitizer build: unit and widget tests"
SAILBOAT_BUILD="$SAILBOAT_ROOT/build-asan" sailboat_build \
  -DCMAKE_BUILD_TYPE=Debug -DSAILBOAT_SANITIZE=ON -DSAILBOAT_E2E=OFF
(cd "$SAILBOAT_ROOT/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

echo "== Fuzz targets"
CC=clang CXX=clang++ SAILBOAT_BUILD="$SAILBOAT_ROOT/build-fuzz" sailboat_build \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAILBOAT_FUZZ=ON -DSAILBOAT_GUI=OFF -DSAILBOAT_SANITIZE=ON
(cd "$SAILBOAT_ROOT/build-fuzz" && ctest --output-on-failure --parallel 3)

echo "== Normal build: unit, widget and end-to-end tests"
sailboat_build
cd "$SAILBOAT_BUILD"
ctest --output-on-failure --parallel "$jobs" --timeout 300
