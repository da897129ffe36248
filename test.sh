#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, widget and
# end-to-end. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

sailboat_install_missing "${sailboat_packages[@]}"
sailboat_build
cd "$SAILBOAT_BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
