#!/usr/bin/env bash
# The Windows locale's separators: with a decimal comma 1,0 resets and draws
# the boat, 1,5 scales by one and a half, and 1.0 fails; with a decimal
# point it is the other way round; and the user's own change to the
# separators in the regional settings counts over the locale's.
source "$(dirname "$0")/lib.sh"
start_x
new_prefix
EXE=$(unpack_zip)

expect_failure() {
  local text="$1" copied
  wine_type_into $((X0 + Edit1_X + 40)) $((Y0 + Edit1_Y + 14)) "$text"
  press_at $((X0 + Button1_X + 86)) $((Y0 + Button1_Y + 25))
  DIALOG=$(wait_window sailboat)
  copied=$(copy_with_ctrl_c "$DIALOG")
  grep -qxF "\"$text\" is an invalid float." <<<"$copied" || fail "$LOCALE: $text gave: $copied"
  xdotool key Return
  wait_window_gone sailboat
}

# locale, the decimal separator, the other one, and whether the user set
# them: an American locale with a decimal comma and a blank between
# thousands, as a user sets them in the regional settings.
for row in "de_DE.UTF-8 , . -" "en_US.UTF-8 . , -" "en_US.UTF-8 , . user"; do
  read -r LOCALE decimal other user <<<"$row"
  if [ "$user" = user ]; then
    # The last row's server first ends, as the dpi test's does: a server on
    # its way out takes no change.
    wineserver -k 2>/dev/null || true
    wineserver -w
    LC_ALL="$LOCALE" LANG="$LOCALE" wine_reg 'HKCU\Control Panel\International' sDecimal REG_SZ ","
    LC_ALL="$LOCALE" LANG="$LOCALE" wine_reg 'HKCU\Control Panel\International' sThousand REG_SZ " "
    wineserver -w
    LOCALE="$LOCALE with the user's separators"
  fi
  start_wine_app "$EXE" LC_ALL="${LOCALE%% *}" LANG="${LOCALE%% *}"
  WIN=$(wait_window Form1)
  read -r X0 Y0 < <(client_origin "$WIN")
  PX=$((X0 + PaintBox1_X))
  PY=$((Y0 + PaintBox1_Y))
  expect_failure "1${other}0"
  screenshot
  expect_pixel "$LOCALE: nothing drawn after 1${other}0" "$PX" "$PY" "$(pixels "$((X0 + 20)),$((Y0 + 20))" | cut -c1-6)"
  wine_type_into $((X0 + Edit1_X + 40)) $((Y0 + Edit1_Y + 14)) "1${decimal}0"
  press_at $((X0 + Button1_X + 86)) $((Y0 + Button1_Y + 25))
  screenshot
  expect_pixel "$LOCALE: hull after 1${decimal}0" $((PX + 160)) $((PY + 240)) B5B5B5
  wine_type_into $((X0 + Edit1_X + 40)) $((Y0 + Edit1_Y + 14)) "1${decimal}5"
  press_at $((X0 + Button1_X + 86)) $((Y0 + Button1_Y + 25))
  screenshot
  # The hull's left corner (50, 200) moves to (75, 300).
  expect_pixel "$LOCALE: hull corner after 1${decimal}5" $((PX + 75)) $((PY + 300)) 000000
  expect_pixel "$LOCALE: hull after 1${decimal}5" $((PX + 240)) $((PY + 360)) B5B5B5
  echo "$LOCALE: 1${decimal}5 scales, 1${other}0 fails"
  "$CLOSE_WINDOW" "$WIN"
  expect_exit 0
done
echo "PASS: wine.locale"
