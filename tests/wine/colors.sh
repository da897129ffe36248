#!/usr/bin/env bash
# The system colours come from the desktop: distinct button-face and
# caption-gradient colours set in the prefix's registry are read back from
# the screen, in the window's background, the paint area's clearing colour,
# the labels and the edit boxes, whose text stays readable on them.
source "$(dirname "$0")/lib.sh"
start_x
new_prefix
EXE=$(unpack_zip)
# A dark caption colour, on which the theme's black text would not read.
wine_reg 'HKCU\Control Panel\Colors' ButtonFace REG_SZ '230 220 200'
wine_reg 'HKCU\Control Panel\Colors' GradientActiveTitle REG_SZ '40 40 90'
wine_reg 'HKCU\Control Panel\Colors' GradientInactiveTitle REG_SZ '250 210 220'
wineserver -w
FACE=E6DCC8
ACTIVE=28285A
INACTIVE=FAD2DC

start_wine_app "$EXE"
WIN=$(wait_window Form1)
read -r X0 Y0 < <(client_origin "$WIN")
screenshot
expect_pixel "window background" $((X0 + 20)) $((Y0 + 20)) "$FACE"
labels=("Label1 $Label1_X $Label1_Y" "Label2 $Label2_X $Label2_Y" "Label3 $Label3_X $Label3_Y")
edits=("Edit1 $Edit1_X $Edit1_Y $Edit1_W $Edit1_H" "Edit2 $Edit2_X $Edit2_Y $Edit2_W $Edit2_H" "Edit3 $Edit3_X $Edit3_Y $Edit3_W $Edit3_H" "Edit4 $Edit4_X $Edit4_Y $Edit4_W $Edit4_H")
for label in "${labels[@]}"; do
  read -r name x y <<<"$label"
  expect_pixel "$name" $((X0 + x + 1)) $((Y0 + y + 1)) "$ACTIVE"
done
for edit in "${edits[@]}"; do
  read -r name x y w h <<<"$edit"
  expect_pixel "$name" $((X0 + x + w - 10)) $((Y0 + y + h / 2)) "$INACTIVE"
  wine_type_into $((X0 + x + 20)) $((Y0 + y + h / 2)) "12-34"
done
settled_screenshot "$SHOT" || fail "the screen never settled after typing"
for label in "${labels[@]}"; do
  read -r name x y <<<"$label"
  read -r bw bh _ _ _ _ < <("${MEASURE[@]}" box "$SHOT" $((X0 + x)) $((Y0 + y)))
  read -r background ratio < <("${MEASURE[@]}" contrast "$SHOT" $((X0 + x)) $((Y0 + y)) "$bw" "$bh")
  echo "$name: text on $background reads at $ratio : 1"
  [ "${background^^}" = "$ACTIVE" ] || fail "$name's background is $background"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$name reads at $ratio : 1"
done
for edit in "${edits[@]}"; do
  read -r name x y w h <<<"$edit"
  read -r background ratio < <("${MEASURE[@]}" contrast "$SHOT" $((X0 + x + 3)) $((Y0 + y + 3)) $((w - 6)) $((h - 6)))
  echo "$name: text on $background reads at $ratio : 1"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$name reads at $ratio : 1"
done

# The paint area is cleared with the button-face colour.
wine_type_into $((X0 + Edit1_X + 40)) $((Y0 + Edit1_Y + 14)) 1
press_at $((X0 + Button1_X + 86)) $((Y0 + Button1_Y + 25))
screenshot
expect_pixel "frame" $((X0 + PaintBox1_X)) $((Y0 + PaintBox1_Y)) 000000
expect_pixel "hull" $((X0 + PaintBox1_X + 160)) $((Y0 + PaintBox1_Y + 240)) B5B5B5
expect_pixel "cleared paint area" $((X0 + PaintBox1_X + 400)) $((Y0 + PaintBox1_Y + 400)) "$FACE"
"$CLOSE_WINDOW" "$WIN"
expect_exit 0
echo "PASS: wine.colors"
