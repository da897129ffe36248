#!/usr/bin/env bash
# Form1 on screens smaller than it, a 1366 x 768 school laptop's among them:
# the window fits the screen and scrolls over the unchanged layout, to the
# control that gets the keyboard focus and with the wheel, and the commands
# work there. Closing the window ends the program.
source "$(dirname "$0")/../support/lib.sh"

# Label1's background, where its caption leaves it free, in Form1's pixels.
LABEL1=(1145 122)

for size in 1366x768 1280x720; do
  start_x "$size"
  start_app
  win=$(wait_window Form1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [ "$WIDTH" -le "${size%x*}" ] && [ "$HEIGHT" -le "${size#*x}" ] ||
    fail "$size: Form1 is ${WIDTH}x$HEIGHT at $X,$Y, larger than the screen"
  screenshot
  expect_pixel "$size: Label1 at the top" $((X + LABEL1[0])) $((Y + LABEL1[1])) B9D1EA

  # The keyboard alone, from Edit1, which has the focus.
  xdotool type --delay 10 1
  xdotool key Tab space
  screenshot
  expect_pixel "$size: the hull after the scale" $((X + PaintBox1_X + 160)) $((Y + PaintBox1_Y + 240)) B5B5B5
  xdotool key Tab Tab Tab
  xdotool type --delay 10 20
  xdotool key Tab
  xdotool type --delay 10 10
  # Onto Button3, below the screen's edge: the window scrolls to it.
  xdotool key Tab
  label1_scrolled() {
    screenshot
    [ "$(pixels "$((X + LABEL1[0])),$((Y + LABEL1[1]))" | cut -c1-6)" != B9D1EA ]
  }
  wait_until label1_scrolled || fail "$size: the window did not scroll to Button3"
  xdotool key space
  settled_screenshot "$SHOT" || fail "$size: the screen never settled after the shift"

  # The wheel over the form scrolls back to the top, where the shifted boat is.
  xdotool mousemove $((X + 400)) $((Y + 300))
  for _ in $(seq 15); do
    xdotool click 4
  done
  screenshot
  expect_pixel "$size: Label1 after the wheel" $((X + LABEL1[0])) $((Y + LABEL1[1])) B9D1EA
  expect_pixel "$size: the hull after the shift" $((X + PaintBox1_X + 175)) $((Y + PaintBox1_Y + 207)) B5B5B5
  echo "$size: Form1 is ${WIDTH}x$HEIGHT and scrolls; the commands worked"

  "$CLOSE_WINDOW" "$win"
  expect_exit 0
  stop_x
done
echo "PASS: small"
