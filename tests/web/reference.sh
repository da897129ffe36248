#!/usr/bin/env bash
# The Linux build's pictures and description that the page must match, made
# once for every browser test: the paint area after a scale by 1, a rotation
# by 30 and a shift by (20, 10), its background, and the description after
# the scale.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/../support/reference.sh"
start_x
linux_reference
echo "$LINUX_BG" >"$WORK/background"
"$DESCRIBE_FIGURE" >"$WORK/description-scale"
echo "the Linux build's pictures are in $WORK"
