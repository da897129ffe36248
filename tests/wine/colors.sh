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
labels=("Label1 920 104" "Label2 992 352" "Label3 968 608")
edits=("Edit1 992 144 88 28" "Edit2 992 392 99 28" "Edit3 944 648 88 28" "Edit4 1056 648 90 28")
for label in "${labels[@]}"; do
  read -r name x y <<<"$label"
  expect_pixel "$name" $((X0 + x + 1)) $((Y0 + y + 1)) "$ACTIVE"
done
for edit in "${edits[@]}"; do
  read -r name x y w h <<<"$edit"
  expect_pixel "$name" $((X0 + x + w - 10)) $((Y0 + y + h / 2)) "$INACTIVE"
  wine_type_into $((X0 + x + 20)) $((Y0 + y + h / 2)) "12-34"
done
sleep 0.3
screenshot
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
wine_type_into $((X0 + 992 + 40)) $((Y0 + 144 + 14)) 1
press_at $((X0 + 952 + 86)) $((Y0 + 192 + 25))
screenshot
expect_pixel "frame" $((X0 + 48)) $((Y0 + 56)) 000000
expect_pixel "hull" $((X0 + 48 + 160)) $((Y0 + 56 + 240)) B5B5B5
expect_pixel "cleared paint area" $((X0 + 48 + 400)) $((Y0 + 56 + 400)) "$FACE"
"$CLOSE_WINDOW" "$WIN"
expect_exit 0
echo "PASS: wine.colors"
