#!/usr/bin/env bash
# The Windows build on screens smaller than Form1, a 1366 x 768 school
# laptop's among them: the window fits the screen and scrolls over the
# unchanged layout, to the control that gets the keyboard focus and with the
# wheel, and the commands work there.
source "$(dirname "$0")/lib.sh"
new_prefix
EXE=$(unpack_zip)

for size in 1366x768 1280x720; do
  start_x "$size"
  ACTIVE=$(registry_colour GradientActiveTitle)
  [ -n "$ACTIVE" ] || fail "no caption-gradient colour in the registry"
  start_wine_app "$EXE"
  WIN=$(wait_window Form1)
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  [ "$WIDTH" -le "${size%x*}" ] && [ "$HEIGHT" -le "${size#*x}" ] ||
    fail "$size: Form1 is ${WIDTH}x$HEIGHT, larger than the screen"
  read -r X0 Y0 < <(client_origin "$WIN")
  LABEL1=($((X0 + Label1_X + 225)) $((Y0 + Label1_Y + 18)))
  screenshot
  expect_pixel "Label1 at the top" "${LABEL1[@]}" "$ACTIVE"

  wine_type_into $((X0 + Edit1_X + 40)) $((Y0 + Edit1_Y + 14)) 1
  xdotool key Tab space
  screenshot
  expect_pixel "the hull after the scale" $((X0 + PaintBox1_X + 160)) $((Y0 + PaintBox1_Y + 240)) B5B5B5
  xdotool key Tab Tab Tab
  xdotool type --delay 20 20
  xdotool key Tab
  xdotool type --delay 20 10
  # Onto Button3, below the screen's edge: the window scrolls to it.
  xdotool key Tab
  label1_scrolled() {
    screenshot
    [ "$(pixels "${LABEL1[0]},${LABEL1[1]}" | cut -c1-6)" != "$ACTIVE" ]
  }
  wait_until label1_scrolled || fail "the window did not scroll to Button3"
  xdotool key space
  settled_screenshot "$SHOT" || fail "the screen never settled after the shift"
  xdotool mousemove $((X0 + 400)) $((Y0 + 300))
  for _ in $(seq 15); do
    xdotool click 4
    sleep 0.05
done
screenshot
expect_pixel "Label1 after the wheel" "${LABEL1[@]}" "$ACTIVE"
expect_pixel "the hull after the shift" $((X0 + PaintBox1_X + 175)) $((Y0 + PaintBox1_Y + 207)) B5B5B5
echo "$size: Form1 is ${WIDTH}x$HEIGHT and scrolls; the commands worked"
"$CLOSE_WINDOW" "$WIN"
expect_exit 0
wineserver -k 2>/dev/null || true
stop_x
done
echo "PASS: wine small"
