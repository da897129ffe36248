#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

sailboat_install_missing "${sailboat_packages[@]}"
SAILBOAT_TARGET=sailboat sailboat_build
exec "$SAILBOAT_BUILD/app/sailboat"
