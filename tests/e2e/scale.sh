#!/usr/bin/env bash
# The scale rule on X11, on screens of the sizes and resolutions that
# laptops and monitors ship with (Xft.dpi as desktops set it): Form1 fits on
# the screen, its captions are whole and do not run into the edit boxes, the
# text grows with the resolution, and the picture is the 96 DPI picture with
# every pixel made an s x s square.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/../support/reference.sh"

declare -A ink_height

for row in "1920x1080 96 1" "1920x1080 120 1" "1920x1080 144 1" "2560x1600 168 1" \
  "2880x1800 192 1" "3840x2160 192 2" "3840x2160 240 2"; do
  read -r screen dpi scale <<<"$row"
  start_x "$screen"
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
  start_app
  WIN=$(wait_window Form1)
  read -r W H < <(client_size "$WIN")
  read -r X0 Y0 < <(client_origin "$WIN")
  [ "$W" = $((FORM1_WIDTH * scale)) ] && [ "$H" = $((FORM1_HEIGHT * scale)) ] ||
    fail "$screen at $dpi DPI: client area $W x $H, expected a scale of $scale"
  [ $((X0 + W)) -le "${screen%x*}" ] && [ $((Y0 + H)) -le "${screen#*x}" ] ||
    fail "$screen at $dpi DPI: Form1 at $X0,$Y0 ($W x $H) does not fit on the screen"
  at() { echo $((X0 + $1 * scale)) $((Y0 + $2 * scale)); }

  # A window that is mapped may not be painted yet, above all a large one:
  # the state to wait for is Label1's own background at its corner.
  screenshot
  read -r lx ly < <(at 921 105)
  expect_pixel "$screen at $dpi DPI: Label1's background" "$lx" "$ly" B9D1EA
  BG=$(pixels "$((X0 + 20)),$((Y0 + 20))" | tr -d ' ')
  BG=${BG:0:6}
  check_captions "$screen at $dpi DPI" "$scale"
  ink_height[$dpi]=$LABEL1_INK

  read -r ex ey < <(at $((Edit1_X + 40)) $((Edit1_Y + 14)))
  type_into "$ex" "$ey" 1
  read -r bx by < <(at $((Button1_X + 86)) $((Button1_Y + 25)))
  click_at "$bx" "$by"
  read -r PX PY < <(at "$PaintBox1_X" "$PaintBox1_Y")
  screenshot
  crop "$SHOT" "$PX" "$PY" $((800 * scale)) $((800 * scale)) "$WORK/scale-$dpi-$scale.png"
  if [ "$dpi" = 96 ]; then
    cp "$WORK/scale-96-1.png" "$WORK/reference.png"
    REFERENCE_BG=$BG
  fi
  diff=$(paint_area_difference "$WORK/reference.png" "$REFERENCE_BG" "$WORK/scale-$dpi-$scale.png" "$BG" "$scale")
  [ "$diff" = 0 ] || fail "$screen at $dpi DPI: the paint area differs from the 96 DPI picture at scale $scale in $diff pixels"
  echo "$screen at $dpi DPI: scale $scale, Form1 at $X0,$Y0, the paint area is the 96 DPI picture at scale $scale"
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  stop_x
done

expect_taller_text "${ink_height[96]}" "${ink_height[120]}" "${ink_height[144]}"
echo "PASS: e2e.scale"
