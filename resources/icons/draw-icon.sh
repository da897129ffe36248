#!/usr/bin/env bash
# Redraws the application icon at every size it ships in. The shapes are laid
# out on a 256-pixel grid and scaled, so each size is drawn, not resampled.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  s=$(awk "BEGIN { print $size / 256 }")
  convert -size "${size}x${size}" xc:none \
    -fill '#3A7BD5' -stroke none -draw "scale $s,$s roundrectangle 8,196 248,248 24,24" \
    -fill '#B5B5B5' -stroke '#202020' -strokewidth "$(awk "BEGIN { w = 6 * $s; print (w < 1 ? 1 : w) }")" \
    -draw "scale $s,$s polygon 20,180 64,228 196,228 236,180" \
    -fill '#00F5FF' -draw "scale $s,$s polygon 24,168 116,24 116,168" \
    -fill '#00C5CD' -draw "scale $s,$s polygon 132,168 132,12 232,168" \
    -define png:color-type=6 "PNG32:sailboat-$size.png"
done
