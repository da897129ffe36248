#!/usr/bin/env bash
# The Windows build under Wine as a user sees it: Form1 and its controls, the
# picture after a scale, a rotation and a shift pixel for pixel the Linux
# build's, the error dialog's text, OK and Cancel, and closing Form1.
source "$(dirname "$0")/lib.sh"
start_x
linux_reference
new_prefix
EXE=$(unpack_zip)

ACTIVE=$(registry_colour GradientActiveTitle)
INACTIVE=$(registry_colour GradientInactiveTitle)
[ -n "$ACTIVE" ] && [ -n "$INACTIVE" ] || fail "no caption-gradient colours in the registry"

start_wine_app "$EXE"
WIN=$(wait_window Form1)
read -r W H < <(client_size "$WIN")
[ "$W" = "$FORM1_WIDTH" ] && [ "$H" = "$FORM1_HEIGHT" ] || fail "client area is $W x $H, expected $FORM1_WIDTH x $FORM1_HEIGHT"
xdotool search --onlyvisible --name '^Form2$' >/dev/null 2>&1 && fail "Form2 is shown"
read -r X0 Y0 < <(client_origin "$WIN")
PX=$((X0 + PaintBox1_X))
PY=$((Y0 + PaintBox1_Y))

screenshot
expect_pixel "Label1" $((X0 + Label1_X + 225)) $((Y0 + Label1_Y + 18)) "$ACTIVE"
expect_pixel "Label2" $((X0 + Label2_X + 100)) $((Y0 + Label2_Y + 18)) "$ACTIVE"
expect_pixel "Label3" $((X0 + Label3_X + 160)) $((Y0 + Label3_Y + 18)) "$ACTIVE"
for edit in "$Edit1_X $Edit1_Y $Edit1_W" "$Edit2_X $Edit2_Y $Edit2_W" "$Edit3_X $Edit3_Y $Edit3_W" "$Edit4_X $Edit4_Y $Edit4_W"; do
  read -r left top width <<<"$edit"
  expect_pixel "edit box at $left,$top" $((X0 + left + width - 10)) $((Y0 + top + 14)) "$INACTIVE"
done
BG=$(pixels "$((X0 + 20)),$((Y0 + 20))" | tr -d ' ')
BG=${BG:0:6}
for button in "$Button1_X $Button1_Y $Button1_W $Button1_H" "$Button2_X $Button2_Y $Button2_W $Button2_H" "$Button3_X $Button3_Y $Button3_W $Button3_H"; do
  read -r left top width height <<<"$button"
  face=$(pixels "$((X0 + left + 10)),$((Y0 + top + height / 2))" | tr -d ' ')
  [ "${face:0:6}" != "$BG" ] || fail "no button at $left,$top"
done
expect_pixel "blank paint area" $((PX + 400)) $((PY + 400)) "$BG"

# The paint area must become the Linux picture. Where a window went away,
# the screen shows what it covered until the program has repainted, which a
# loaded machine may do late: new screenshots are taken for up to ten
# seconds.
same_picture() {
  local name="$1" linux="$2" diff
  for _ in $(seq 50); do
    crop "$SHOT" "$PX" "$PY" 800 800 "$WORK/wine-$name.png"
    diff=$(paint_area_difference "$linux" "$LINUX_BG" "$WORK/wine-$name.png" "$BG" 1)
    [ "$diff" = 0 ] && break
    sleep 0.2
    screenshot
  done
  [ "$diff" = 0 ] || fail "after $name the paint area differs from the Linux build's in $diff pixels"
  echo "after $name: the paint area is the Linux build's, pixel for pixel"
}

wine_type_into $((X0 + Edit1_X + 40)) $((Y0 + Edit1_Y + 14)) 1
press_at $((X0 + Button1_X + 86)) $((Y0 + Button1_Y + 25))
screenshot
expect_pixel "frame" "$PX" "$PY" 000000
expect_pixel "hull" $((PX + 160)) $((PY + 240)) B5B5B5
same_picture scale "$WORK/linux-scale.png"

wine_type_into $((X0 + Edit2_X + 40)) $((Y0 + Edit2_Y + 14)) 30
press_at $((X0 + Button2_X + 88)) $((Y0 + Button2_Y + 24))
screenshot
expect_pixel "turned hull" $((PX + 155)) $((PY + 217)) B5B5B5
same_picture rotate "$WORK/linux-rotate.png"

wine_type_into $((X0 + Edit3_X + 40)) $((Y0 + Edit3_Y + 14)) 20
wine_type_into $((X0 + Edit4_X + 40)) $((Y0 + Edit4_Y + 14)) 10
press_at $((X0 + Button3_X + 82)) $((Y0 + Button3_Y + 25))
screenshot
expect_pixel "shifted hull" $((PX + 175)) $((PY + 207)) B5B5B5
same_picture shift "$WORK/linux-shift.png"

# A failed rotation: the dialog's title, text and buttons, then OK.
wine_type_into $((X0 + Edit2_X + 40)) $((Y0 + Edit2_Y + 14)) abc
press_at $((X0 + Button2_X + 88)) $((Y0 + Button2_Y + 24))
DIALOG=$(wait_window sailboat)
copied=$(copy_with_ctrl_c "$DIALOG")
[ "$copied" = "$(dialog_text abc)" ] || fail "the dialog says: $copied"
# OK is the default button.
xdotool key Return
wait_window_gone sailboat
expect_running
screenshot
same_picture "OK" "$WORK/linux-shift.png"

# Cancel ends the program with exit code 0.
press_at $((X0 + Button2_X + 88)) $((Y0 + Button2_Y + 24))
DIALOG=$(wait_window sailboat)
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || true
xdotool key Tab space
expect_exit 0
echo "Cancel: exit code 0"

# Closing Form1 ends the program with exit code 0.
start_wine_app "$EXE"
WIN=$(wait_window Form1)
"$CLOSE_WINDOW" "$WIN"
expect_exit 0
echo "PASS: wine.form1"
