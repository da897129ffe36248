#!/usr/bin/env bash
# Mechanical mutation testing of the GUI-free code: installs what it needs,
# then makes, builds and tests every single-token mutant (see mutate.py).
# Exits non-zero while any mutant survives that equivalent.txt does not
# list. Not part of test.sh: a full run takes a quarter of an hour on 15
# cores.
#
#   tests/mutation/run.sh [--jobs N] [--only PATH_SUBSTRING] [--list]
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh"
sailboat_install_missing "${sailboat_packages[@]}" ninja-build clang libclang-rt-14-dev python3
exec /usr/bin/python3 "$SAILBOAT_ROOT/tests/mutation/mutate.py" "$@"
