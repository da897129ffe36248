#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, widget and
# end-to-end in the normal build; unit and widget tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer; each fuzz target for a
# bounded time; then the Windows build from windows.sh under Wine, and the
# web build from web.sh under node and, every scenario, in Chromium, Firefox
# and WebKit. Exits non-zero on any failure, and prints each stage's time.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

source "$SAILBOAT_ROOT/scripts/windows-qt.sh"
source "$SAILBOAT_ROOT/scripts/web-build.sh"
source "$SAILBOAT_ROOT/scripts/npm-tools.sh"
sailboat_install_missing "${sailboat_packages[@]}" "${sailboat_test_packages[@]}" "${sailboat_package_packages[@]}" \
  "${sailboat_windows_packages[@]}" "${sailboat_wine_packages[@]}" \
  "${sailboat_web_packages[@]}" "${sailboat_browser_packages[@]}"
jobs="$(nproc)"


stage "Every shell script through shellcheck, every Python file through pyflakes"
sailboat_install_missing shellcheck
(cd "$SAILBOAT_ROOT" && git ls-files '*.sh' .ci/run | xargs shellcheck -x -S warning)
echo "shellcheck: $(cd "$SAILBOAT_ROOT" && git ls-files '*.sh' .ci/run | wc -l) scripts, no warning"
sailboat_install_missing python3-pyflakes
(cd "$SAILBOAT_ROOT" && git ls-files '*.py' | xargs /usr/bin/python3 -m pyflakes)
echo "pyflakes: $(cd "$SAILBOAT_ROOT" && git ls-files '*.py' | wc -l) Python files, no warning"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

stage "Sanitizer build: unit and widget tests"
SAILBOAT_BUILD="$SAILBOAT_ROOT/build-asan" sailboat_build \
  -DCMAKE_BUILD_TYPE=Debug -DSAILBOAT_SANITIZE=ON -DSAILBOAT_E2E=OFF
(cd "$SAILBOAT_ROOT/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

stage "Fuzz targets"
CC=clang CXX=clang++ SAILBOAT_BUILD="$SAILBOAT_ROOT/build-fuzz" sailboat_build \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAILBOAT_FUZZ=ON -DSAILBOAT_GUI=OFF -DSAILBOAT_SANITIZE=ON
(cd "$SAILBOAT_ROOT/build-fuzz" && ctest --output-on-failure --parallel 3)

stage "Normal build: unit, widget and end-to-end tests"
# The browser tests' npm tools go into the tree's CTest environment, so that
# ctest -R reruns any of them there.
npm_tools="$(sailboat_npm_folder)"
sailboat_build -DSAILBOAT_WINE_TESTS=ON -DSAILBOAT_WEB_TESTS=ON -DSAILBOAT_NPM_TOOLS="$npm_tools"
(cd "$SAILBOAT_BUILD" && ctest --output-on-failure --parallel "$jobs" --timeout 300 --label-exclude 'wine|web')

stage "The Windows build: zip and installer"
"$SAILBOAT_ROOT/windows.sh"

stage "The Windows build under Wine"
# Every test under Wine runs an X server and a Wine of its own.
(cd "$SAILBOAT_BUILD" && ctest --output-on-failure --parallel "$jobs" --label-regex wine)

stage "The web build: the page's folder, zip and one-file page, and the tests under node"
"$SAILBOAT_ROOT/web.sh" --node-tests

stage "The web build in Chromium, Firefox and WebKit"
# Every browser test serves the page on a port of its own and runs a
# browser of its own.
(cd "$SAILBOAT_BUILD" && ctest --output-on-failure --parallel "$jobs" --label-regex web)
stage ""
echo "== test.sh: $SECONDS s in all on $jobs cores"
