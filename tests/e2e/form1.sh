#!/usr/bin/env bash
# The figure window as a user sees it: layout, the boat, rotation, a repaint.
source "$(dirname "$0")/../support/lib.sh"
start_x
start_app
WIN=$(wait_window Form1)

geometry=$(xwininfo -id "$WIN")
grep -q "Absolute upper-left X:  $FORM1_LEFT\$" <<<"$geometry" || fail "window not at x $FORM1_LEFT: $geometry"
grep -q 'Absolute upper-left Y:  2$' <<<"$geometry" || fail "window not at y 2: $geometry"
grep -q "Width: $FORM1_WIDTH\$" <<<"$geometry" || fail "client area not $FORM1_WIDTH wide"
grep -q "Height: $FORM1_HEIGHT\$" <<<"$geometry" || fail "client area not $FORM1_HEIGHT high"
xdotool search --onlyvisible --name '^Form2$' >/dev/null 2>&1 && fail "Form2 is shown"
# The window carries the application icon; Qt hands the window system the
# sizes up to 128 pixels.
icons=$(xprop -id "$WIN" _NET_WM_ICON | grep -c 'Icon (' || true)
[ "$icons" -ge 5 ] || fail "window icon has $icons sizes"

# Screen position of the paint box's top-left pixel, and of the form's background.
X0=$((FORM1_LEFT + PaintBox1_X))
Y0=$((FORM1_TOP + PaintBox1_Y))
screenshot
# Once the labels show, the window has been painted.
expect_pixel "label background" $((FORM1_LEFT + Label1_X + 225)) $((FORM1_TOP + Label1_Y + 18)) B9D1EA
expect_pixel "edit background" $((FORM1_LEFT + Edit1_X + 60)) $((FORM1_TOP + Edit1_Y + 14)) D7E4F2
BG=$(pixels "$((FORM1_LEFT + 20)),$((FORM1_TOP + 20))" | tr -d ' ')
BG=${BG:0:6}
expect_pixel "blank paint area" $((X0 + 400)) $((Y0 + 400)) "$BG"
expect_pixel "no frame at start" "$X0" "$Y0" "$BG"

type_into $((FORM1_LEFT + Edit1_X + 40)) $((FORM1_TOP + Edit1_Y + 14)) 1
click_at $((FORM1_LEFT + Button1_X + 86)) $((FORM1_TOP + Button1_Y + 25))
screenshot
expect_pixel "frame top-left" "$X0" "$Y0" 000000
expect_pixel "frame bottom-right" $((X0 + 799)) $((Y0 + 799)) 000000
expect_pixel "cleared inside" $((X0 + 400)) $((Y0 + 400)) "$BG"
expect_pixel "hull" $((X0 + 160)) $((Y0 + 240)) B5B5B5
expect_pixel "sail 1" $((X0 + 120)) $((Y0 + 170)) 00F5FF
expect_pixel "sail 2" $((X0 + 170)) $((Y0 + 170)) 00C5CD
expect_pixel "hull outline" $((X0 + 180)) $((Y0 + 275)) 000000
expect_pixel "outside the paint area" $((X0 + 800)) $((Y0 + 400)) "$BG"
cp "$SHOT" "$WORK/scale-1.png"

type_into $((FORM1_LEFT + Edit2_X + 40)) $((FORM1_TOP + Edit2_Y + 14)) 30
click_at $((FORM1_LEFT + Button2_X + 88)) $((FORM1_TOP + Button2_Y + 24))
screenshot
expect_pixel "turned hull" $((X0 + 155)) $((Y0 + 217)) B5B5B5
expect_pixel "turned sail 1" $((X0 + 152)) $((Y0 + 103)) 00F5FF
expect_pixel "turned sail 2" $((X0 + 222)) $((Y0 + 138)) 00C5CD
expect_pixel "old hull place now empty" $((X0 + 100)) $((Y0 + 260)) "$BG"
cp "$SHOT" "$WORK/rotate-30.png"

# Make the window system ask for a full repaint: unmap and map again, then
# grow and shrink the window.
xdotool windowunmap --sync "$WIN"
xdotool windowmap --sync "$WIN"
xdotool windowsize --sync "$WIN" 1400 1000
xdotool windowsize --sync "$WIN" "$FORM1_WIDTH" "$FORM1_HEIGHT"
screenshot
expect_pixel "turned hull after repaint" $((X0 + 155)) $((Y0 + 217)) B5B5B5
expect_pixel "frame after repaint" "$X0" "$Y0" 000000

"$CLOSE_WINDOW" "$WIN"
expect_exit 0
echo "PASS: form1"
