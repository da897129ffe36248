#!/usr/bin/env bash
# The scale rule on the screens and scales that laptops and monitors ship
# with (the screen's size, LogPixels as Windows sets it): Form1 fits on the
# screen, every caption fits its label, the text grows at 125 % and 150 %,
# and the picture is drawn at a whole scale, so every one-pixel line is
# equally wide everywhere: the paint area is the Linux build's picture with
# each pixel made a square of that many device pixels.
source "$(dirname "$0")/lib.sh"
start_x
linux_reference
stop_x
new_prefix
EXE=$(unpack_zip)
ACTIVE=$(registry_colour GradientActiveTitle)
declare -A ink_height

for row in "1920x1080 96 1" "1920x1080 120 1" "1920x1080 144 1" "2560x1440 144 1" "2560x1600 168 1" \
  "2880x1800 192 1" "3840x2160 192 2" "3840x2160 240 2"; do
  read -r screen dpi factor <<<"$row"
  wineserver -k 2>/dev/null || true
  wineserver -w
  stop_x
  start_x "$screen"
  wine_reg 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi"
  start_wine_app "$EXE"
  WIN=$(wait_window Form1)
  read -r W H < <(client_size "$WIN")
  [ "$W" = $((FORM1_WIDTH * factor)) ] && [ "$H" = $((FORM1_HEIGHT * factor)) ] ||
    fail "$screen at $dpi DPI: client area $W x $H, expected a scale of $factor"
  read -r X0 Y0 < <(client_origin "$WIN")
  [ "$X0" -ge 0 ] && [ "$Y0" -ge 0 ] && [ $((X0 + W)) -le "${screen%x*}" ] && [ $((Y0 + H)) -le "${screen#*x}" ] ||
    fail "$screen at $dpi DPI: Form1 at $X0,$Y0 ($W x $H) does not fit on the screen"
  at() { echo $((X0 + $1 * factor)) $((Y0 + $2 * factor)); }

  screenshot
  for label in "Label1 $Label1_X $Label1_Y" "Label2 $Label2_X $Label2_Y" "Label3 $Label3_X $Label3_Y"; do
    read -r name x y <<<"$label"
    read -r lx ly < <(at "$x" "$y")
    expect_pixel "$dpi DPI: $name" "$lx" "$ly" "$ACTIVE"
  done
  check_captions "$screen at $dpi DPI" "$factor"
  [ "$screen" = 1920x1080 ] && ink_height[$dpi]=$LABEL1_INK

  read -r ex ey < <(at $((Edit1_X + 40)) $((Edit1_Y + 14)))
  wine_type_into "$ex" "$ey" 1
  read -r bx by < <(at $((Button1_X + 86)) $((Button1_Y + 25)))
  press_at "$bx" "$by"
  read -r PX PY < <(at "$PaintBox1_X" "$PaintBox1_Y")
  screenshot
  expect_pixel "$dpi DPI: hull" $((PX + 160 * factor)) $((PY + 240 * factor)) B5B5B5
  BG=$(pixels "$((X0 + 20)),$((Y0 + 20))" | tr -d ' ')
  BG=${BG:0:6}
  # The frame's top row, measured at three places along it.
  for x in 100 400 700; do
    for ((i = 0; i < factor; i++)); do
      expect_pixel "$dpi DPI: frame row $i at $x" $((PX + x * factor)) $((PY + i)) 000000
    done
    expect_pixel "$dpi DPI: inside the frame at $x" $((PX + x * factor)) $((PY + factor)) "$BG"
  done
  # A loaded machine may paint late: new screenshots for up to ten seconds.
  for i in $(seq 50); do
    crop "$SHOT" "$PX" "$PY" $((800 * factor)) $((800 * factor)) "$WORK/wine-$dpi.png"
    diff=$(paint_area_difference "$WORK/linux-scale.png" "$LINUX_BG" "$WORK/wine-$dpi.png" "$BG" "$factor")
    [ "$diff" = 0 ] && break
    sleep 0.2
    screenshot
  done
  [ "$diff" = 0 ] || fail "$screen at $dpi DPI: the paint area differs from the Linux picture at scale $factor in $diff pixels"
  echo "$screen at $dpi DPI: Form1 at $X0,$Y0, $W x $H; the paint area is the Linux picture at scale $factor, pixel for pixel"
  "$CLOSE_WINDOW" "$WIN"
  expect_exit 0
done
expect_taller_text "${ink_height[96]}" "${ink_height[120]}" "${ink_height[144]}"
echo "PASS: wine.dpi"
