#!/usr/bin/env bash
# Redraws the application icon at every size it ships in. The shapes are laid
# out on a 256-pixel grid and scaled, so each size is drawn, not resampled.
# The web page's manifest adds 192 and 512 pixels, and a maskable icon, whose
# drawing keeps inside the circle that a launcher's mask always leaves.
#
#   draw-icon.sh [SIZE...]    every size when none is given
set -euo pipefail
cd "$(dirname "$0")"
# draw SIZE SCALE OFFSET BACKGROUND OUTPUT
draw() {
  local size="$1" s="$2" offset="$3" background="$4" output="$5"
  convert -size "${size}x${size}" "xc:$background" \
    -fill '#3A7BD5' -stroke none -draw "translate $offset,$offset scale $s,$s roundrectangle 8,196 248,248 24,24" \
    -fill '#B5B5B5' -stroke '#202020' -strokewidth "$(awk "BEGIN { w = 6 * $s; print (w < 1 ? 1 : w) }")" \
    -draw "translate $offset,$offset scale $s,$s polygon 20,180 64,228 196,228 236,180" \
    -fill '#00F5FF' -draw "translate $offset,$offset scale $s,$s polygon 24,168 116,24 116,168" \
    -fill '#00C5CD' -draw "translate $offset,$offset scale $s,$s polygon 132,168 132,12 232,168" \
    -define png:color-type=6 "PNG32:$output"
}
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(16 32 48 64 128 256 192 512 maskable-512)
for size in "${sizes[@]}"; do
  case "$size" in
    maskable-*)
      # The safe zone is the centred circle of 80 % of the width; the
      # drawing's 256-pixel square fits in it at 56 %, on Form1's colour.
      pixels=${size#maskable-}
      s=$(awk "BEGIN { print 0.56 * $pixels / 256 }")
      offset=$(awk "BEGIN { print 0.22 * $pixels }")
      draw "$pixels" "$s" "$offset" '#EFEFEF' "sailboat-$size.png" ;;
    *)
      draw "$size" "$(awk "BEGIN { print $size / 256 }")" 0 none "sailboat-$size.png" ;;
  esac
done
