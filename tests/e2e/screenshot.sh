#!/usr/bin/env bash
# The README's picture script makes a picture of Form1 cropped to the window,
# showing the boat after a scale by 1 and a rotation by 30 degrees.
source "$(dirname "$0")/lib.sh"
out="$WORK/form1.png"
rm -f "$out"
"$SOURCE_DIR/scripts/screenshot.sh" --program "$SAILBOAT" --out "$out" >"$WORK/script.log" 2>&1 ||
  fail "screenshot.sh failed: $(cat "$WORK/script.log")"
[ "$(identify -format '%wx%h' "$out")" = 1341x989 ] || fail "the picture is $(identify -format '%wx%h' "$out")"
# The picture is made once; its pixels are read as they are.
# The screenshot that lib.sh takes.
# shellcheck disable=SC2034
SHOT="$out"
for point in "frame 48 56 000000" "turned-hull 203 273 B5B5B5" "turned-sail-1 200 159 00F5FF" "label 1145 122 B9D1EA"; do
  read -r name x y expected <<<"$point"
  got=$(pixels "$x,$y" | tr -d ' ')
  [ "${got:0:6}" = "$expected" ] || fail "$name at ($x, $y) is ${got:0:6}, expected $expected"
done
echo "PASS: screenshot, $(stat -c %s "$out") bytes"
