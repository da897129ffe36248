# shellcheck shell=bash
# Form1's layout comes from lib.sh, which every script sources first.
# shellcheck disable=SC2154
# The Linux build as the reference for another build's picture: the paint
# area after the same commands, and the count of pixels in which two such
# pictures differ. Sourced after lib.sh by the tests of the Windows and the
# web build.

# Prints "X Y" of a window's client area on the screen.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# Prints "WIDTH HEIGHT" of a window's client area.
client_size() {
  xwininfo -id "$1" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}'
}

# crop SHOT X Y WIDTH HEIGHT OUT
crop() {
  convert "$1" -crop "$4x$5+$2+$3" +repage "$6"
}

# Prints how many pixels two paint-area pictures differ in, once each one's
# background is taken for the same colour. The Linux picture is scaled by a
# whole factor first, without smoothing.
paint_area_difference() {
  local linux="$1" linux_bg="$2" other="$3" other_bg="$4" factor="$5"
  convert "$linux" -fill '#FF00FF' -opaque "#$linux_bg" -sample "$((factor * 100))%" "$WORK/a.png"
  convert "$other" -fill '#FF00FF' -opaque "#$other_bg" "$WORK/b.png"
  compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true
}

# The Linux build's paint area after a scale by 1, a rotation by 30 and a
# shift by (20, 10), saved as linux-scale.png, linux-rotate.png and
# linux-shift.png, with its background in LINUX_BG.
linux_reference() {
  start_app
  local win x0 y0
  win=$(wait_window Form1)
  read -r x0 y0 < <(client_origin "$win")
  screenshot
  LINUX_BG=$(pixels "$((x0 + 20)),$((y0 + 20))" | tr -d ' ')
  LINUX_BG=${LINUX_BG:0:6}
  type_into $((x0 + Edit1_X + 40)) $((y0 + Edit1_Y + 14)) 1
  click_at $((x0 + Button1_X + 86)) $((y0 + Button1_Y + 25))
  screenshot
  expect_pixel "Linux hull" $((x0 + PaintBox1_X + 160)) $((y0 + PaintBox1_Y + 240)) B5B5B5
  crop "$SHOT" $((x0 + PaintBox1_X)) $((y0 + PaintBox1_Y)) 800 800 "$WORK/linux-scale.png"
  type_into $((x0 + Edit2_X + 40)) $((y0 + Edit2_Y + 14)) 30
  click_at $((x0 + Button2_X + 88)) $((y0 + Button2_Y + 24))
  screenshot
  expect_pixel "Linux turned hull" $((x0 + PaintBox1_X + 155)) $((y0 + PaintBox1_Y + 217)) B5B5B5
  crop "$SHOT" $((x0 + PaintBox1_X)) $((y0 + PaintBox1_Y)) 800 800 "$WORK/linux-rotate.png"
  type_into $((x0 + Edit3_X + 40)) $((y0 + Edit3_Y + 14)) 20
  type_into $((x0 + Edit4_X + 40)) $((y0 + Edit4_Y + 14)) 10
  click_at $((x0 + Button3_X + 82)) $((y0 + Button3_Y + 25))
  screenshot
  expect_pixel "Linux shifted hull" $((x0 + PaintBox1_X + 175)) $((y0 + PaintBox1_Y + 207)) B5B5B5
  crop "$SHOT" $((x0 + PaintBox1_X)) $((y0 + PaintBox1_Y)) 800 800 "$WORK/linux-shift.png"
  "$CLOSE_WINDOW" "$win"
  expect_exit 0
}

# check_captions WHAT SCALE: in the last screenshot of Form1 (client area at
# X0,Y0, W wide), drawn at a whole SCALE, each label shows its caption whole,
# inside the window and above the edit box under it. Sets LABEL1_INK to the
# height of Label1's ink in 100 % pixels.
check_captions() {
  local what="$1" scale="$2" label name x y below lx ly bw bh il it ir ib
  local measure=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/screen.py")
  for label in "Label1 $Label1_X $Label1_Y $Edit1_Y" "Label2 $Label2_X $Label2_Y $Edit2_Y" "Label3 $Label3_X $Label3_Y $Edit3_Y"; do
    read -r name x y below <<<"$label"
    lx=$((X0 + x * scale))
    ly=$((Y0 + y * scale))
    read -r bw bh il it ir ib < <("${measure[@]}" box "$SHOT" "$lx" "$ly")
    echo "$what: $name ${bw}x$bh, ink $il..$ir x $it..$ib"
    [ "$il" -ge 0 ] || fail "$what: $name shows no text"
    [ "$it" -gt 0 ] && [ "$ir" -lt $((bw - 1)) ] && [ "$ib" -lt $((bh - 1)) ] || fail "$what: $name's caption is cut"
    [ $((ly + bh)) -le $((Y0 + below * scale)) ] || fail "$what: $name runs into the edit box below it"
    [ $((lx + bw)) -le $((X0 + W)) ] || fail "$what: $name runs past the window's edge"
    # For the scripts that source this.
    # shellcheck disable=SC2034
    [ "$name" = Label1 ] && LABEL1_INK=$(((ib - it + 1) / scale))
  done
  return 0
}

# expect_taller_text AT96 AT120 AT144: at 125 % and 150 % the text is drawn
# at the screen's resolution, so Label1's ink is taller than at 100 %.
expect_taller_text() {
  [ "$2" -gt "$1" ] && [ "$3" -gt "$1" ] ||
    fail "Label1's ink is $1, $2 and $3 pixels tall at 96, 120 and 144 DPI: no taller at 125 % and 150 %"
  echo "Label1's ink height at 96, 120 and 144 DPI: $1, $2, $3"
}
