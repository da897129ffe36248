#!/usr/bin/env bash
# The README's picture script makes a picture of Form1 cropped to the window,
# showing the boat after a scale by 1 and a rotation by 30 degrees.
source "$(dirname "$0")/../support/lib.sh"
out="$WORK/form1.png"
rm -f "$out"
"$SOURCE_DIR/scripts/screenshot.sh" --program "$SAILBOAT" --out "$out" >"$WORK/script.log" 2>&1 ||
  fail "screenshot.sh failed: $(cat "$WORK/script.log")"
[ "$(identify -format '%wx%h' "$out")" = 1341x989 ] || fail "the picture is $(identify -format '%wx%h' "$out")"
# The picture is made once; its pixels are read as they are.
# The screenshot that lib.sh takes.
# shellcheck disable=SC2034
SHOT="$out"
for point in "frame $PaintBox1_X $PaintBox1_Y 000000" "turned-hull $((PaintBox1_X + 155)) $((PaintBox1_Y + 217)) B5B5B5" \
  "turned-sail-1 $((PaintBox1_X + 152)) $((PaintBox1_Y + 103)) 00F5FF" \
  "label $((Label1_X + 225)) $((Label1_Y + 18)) B9D1EA"; do
  read -r name x y expected <<<"$point"
  got=$(pixels "$x,$y" | tr -d ' ')
  [ "${got:0:6}" = "$expected" ] || fail "$name at ($x, $y) is ${got:0:6}, expected $expected"
done
echo "PASS: screenshot, $(stat -c %s "$out") bytes"
