#!/usr/bin/env bash
# The error dialog: Ctrl+C copies its whole text, or the part of the message
# selected; OK carries on with the picture intact, Escape ends the program
# with exit code 0.
source "$(dirname "$0")/../support/lib.sh"
start_x
start_app
wait_window Form1 >/dev/null
X0=$((FORM1_LEFT + PaintBox1_X))
Y0=$((FORM1_TOP + PaintBox1_Y))
ANGLE_X=$((FORM1_LEFT + Edit2_X + 40))
ANGLE_Y=$((FORM1_TOP + Edit2_Y + 14))
ROTATE_X=$((FORM1_LEFT + Button2_X + 88))
ROTATE_Y=$((FORM1_TOP + Button2_Y + 24))

type_into $((FORM1_LEFT + Edit1_X + 40)) $((FORM1_TOP + Edit1_Y + 14)) 1
click_at $((FORM1_LEFT + Button1_X + 86)) $((FORM1_TOP + Button1_Y + 25))
screenshot
expect_pixel "hull" $((X0 + 160)) $((Y0 + 240)) B5B5B5

type_into "$ANGLE_X" "$ANGLE_Y" "3O"
click_at "$ROTATE_X" "$ROTATE_Y"
DIALOG=$(wait_window sailboat)
screenshot
cp "$SHOT" "$WORK/dialog.png"

copied=$(copy_with_ctrl_c "$DIALOG")
[ "$copied" = "$(dialog_text 3O)" ] || fail "Ctrl+C on OK copied: $copied"
# A selection in the message: its first line, selected by the keyboard.
eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
click_at $((X + 90)) $((Y + 16))
xdotool key Home shift+End
copied=$(copy_with_ctrl_c "$DIALOG")
[ "$copied" = '"3O" is an invalid integer.' ] || fail "Ctrl+C on a selection copied: $copied"
echo "Ctrl+C: the whole dialog from OK, the selection from the message"
# OK is the default button: Enter answers it.
xdotool mousemove --window "$DIALOG" 10 10
xdotool key Return
wait_window_gone sailboat
expect_running
screenshot
expect_pixel "hull after OK" $((X0 + 160)) $((Y0 + 240)) B5B5B5
expect_pixel "sail 2 after OK" $((X0 + 170)) $((Y0 + 170)) 00C5CD
expect_pixel "frame after OK" $((X0 + 799)) $((Y0 + 799)) 000000

# A long input: Ctrl+C copies it whole.
LONG=$(printf '9%.0s' $(seq 300))
type_into "$ANGLE_X" "$ANGLE_Y" "$LONG"
click_at "$ROTATE_X" "$ROTATE_Y"
DIALOG=$(wait_window sailboat)
copied=$(copy_with_ctrl_c "$DIALOG")
[ "$copied" = "$(dialog_text "$LONG")" ] || fail "Ctrl+C copied for a 300-digit input: $copied"
echo "Ctrl+C: the whole dialog for a 300-digit input"
xdotool mousemove --window "$DIALOG" 10 10
xdotool key Escape
expect_exit 0

# The dialog's close box ends the program as well.
start_app
wait_window Form1 >/dev/null
click_at "$ROTATE_X" "$ROTATE_Y"
DIALOG=$(wait_window sailboat)
"$CLOSE_WINDOW" "$DIALOG"
expect_exit 0
echo "PASS: dialog"
