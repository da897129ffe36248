#!/usr/bin/env bash
# The figure window as a user sees it: layout, the boat, rotation, a repaint.
source "$(dirname "$0")/lib.sh"
start_x
start_app
WIN=$(wait_window Form1)

geometry=$(xwininfo -id "$WIN")
grep -q 'Absolute upper-left X:  201$' <<<"$geometry" || fail "window not at x 201: $geometry"
grep -q 'Absolute upper-left Y:  2$' <<<"$geometry" || fail "window not at y 2: $geometry"
grep -q 'Width: 1341$' <<<"$geometry" || fail "client area not 1341 wide"
grep -q 'Height: 989$' <<<"$geometry" || fail "client area not 989 high"
xdotool search --onlyvisible --name '^Form2$' >/dev/null 2>&1 && fail "Form2 is shown"
# The window carries the application icon; Qt hands the window system the
# sizes up to 128 pixels.
icons=$(xprop -id "$WIN" _NET_WM_ICON | grep -c 'Icon (' || true)
[ "$icons" -ge 5 ] || fail "window icon has $icons sizes"

# Screen position of the paint box's top-left pixel, and of the form's background.
X0=$((201 + 48))
Y0=$((2 + 56))
screenshot
# Once the labels show, the window has been painted.
expect_pixel "label background" $((201 + 920 + 225)) $((2 + 104 + 18)) B9D1EA
expect_pixel "edit background" $((201 + 992 + 60)) $((2 + 144 + 14)) D7E4F2
BG=$(pixels "$((201 + 20)),$((2 + 20))" | tr -d ' ')
BG=${BG:0:6}
expect_pixel "blank paint area" $((X0 + 400)) $((Y0 + 400)) "$BG"
expect_pixel "no frame at start" "$X0" "$Y0" "$BG"

type_into $((201 + 992 + 40)) $((2 + 144 + 14)) 1
click_at $((201 + 952 + 86)) $((2 + 192 + 25))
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

type_into $((201 + 992 + 40)) $((2 + 392 + 14)) 30
click_at $((201 + 952 + 88)) $((2 + 448 + 24))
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
xdotool windowsize --sync "$WIN" 1341 989
screenshot
expect_pixel "turned hull after repaint" $((X0 + 155)) $((Y0 + 217)) B5B5B5
expect_pixel "frame after repaint" "$X0" "$Y0" 000000

"$CLOSE_WINDOW" "$WIN"
expect_exit 0
echo "PASS: form1"
