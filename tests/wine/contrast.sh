#!/usr/bin/env bash
# High contrast: with the desktop in high contrast, set as Windows keeps it
# (the on flag in HKCU\Control Panel\Accessibility\HighContrast) and the
# system colours of a dark and of a light high-contrast set, every text of
# Form1 and of the error dialog reads against what is drawn behind it at
# 4.5 : 1 or better, measured from the screen's pixels. Wine does not
# implement turning high contrast on (SPI_SETHIGHCONTRAST fails and
# SPI_GETHIGHCONTRAST reports it off), so the registry is where it is set.
source "$(dirname "$0")/lib.sh"
start_x
new_prefix
EXE=$(unpack_zip)

# readable NAME X Y W H: the best contrast of the text inside the rectangle
# against the rectangle's own background.
readable() {
  local name="$1" background ratio
  read -r background ratio < <("${MEASURE[@]}" contrast "$SHOT" "$2" "$3" "$4" "$5")
  echo "$SET: $name: text on $background reads at $ratio : 1"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$SET: $name reads at $ratio : 1"
}

for SET in dark light; do
  wineserver -k 2>/dev/null || true
  wineserver -w
  if [ "$SET" = dark ]; then
    # Windows' "High Contrast Black".
    colours=("Window 0 0 0" "WindowText 255 255 255" "ButtonFace 0 0 0" "ButtonText 255 255 255"
      "ButtonHilight 255 255 255" "ButtonShadow 128 128 128" "ButtonLight 192 192 192" "ButtonDkShadow 255 255 255"
      "Hilight 0 0 255" "HilightText 255 255 255" "GrayText 0 255 0"
      "GradientActiveTitle 128 0 128" "GradientInactiveTitle 0 128 0" "ActiveTitle 128 0 128"
      "InactiveTitle 0 128 0" "TitleText 255 255 255" "InactiveTitleText 255 255 255")
  else
    # Windows' "High Contrast White".
    colours=("Window 255 255 255" "WindowText 0 0 0" "ButtonFace 255 255 255" "ButtonText 0 0 0"
      "ButtonHilight 0 0 0" "ButtonShadow 128 128 128" "ButtonLight 192 192 192" "ButtonDkShadow 0 0 0"
      "Hilight 55 0 110" "HilightText 255 255 255" "GrayText 96 0 0"
      "GradientActiveTitle 0 0 0" "GradientInactiveTitle 255 255 255" "ActiveTitle 0 0 0"
      "InactiveTitle 255 255 255" "TitleText 255 255 255" "InactiveTitleText 0 0 0")
  fi
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n'
    for colour in "${colours[@]}"; do
      read -r name rgb <<<"$colour"
      printf '"%s"="%s"\r\n' "$name" "$rgb"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Accessibility\\HighContrast]\r\n"Flags"="127"\r\n'
  } >"$WORK/$SET.reg"
  wine reg import "$(winepath -w "$WORK/$SET.reg")" >/dev/null 2>&1 || fail "could not import the $SET colour set"
  wineserver -w

  start_wine_app "$EXE"
  WIN=$(wait_window Form1)
  read -r X0 Y0 < <(client_origin "$WIN")
  for edit in "$Edit1_X $Edit1_Y $Edit1_W $Edit1_H" "$Edit2_X $Edit2_Y $Edit2_W $Edit2_H" "$Edit3_X $Edit3_Y $Edit3_W $Edit3_H" "$Edit4_X $Edit4_Y $Edit4_W $Edit4_H"; do
    read -r x y w h <<<"$edit"
    wine_type_into $((X0 + x + 20)) $((Y0 + y + h / 2)) "12-34"
  done
  settled_screenshot "$SHOT" || fail "$SET: the screen never settled after typing"
  cp "$SHOT" "$WORK/$SET-form1.png"
  for label in "Label1 $Label1_X $Label1_Y $Label1_W $Label1_H" "Label2 $Label2_X $Label2_Y $Label2_W $Label2_H" "Label3 $Label3_X $Label3_Y $Label3_W $Label3_H"; do
    read -r name x y w h <<<"$label"
    readable "$name" $((X0 + x)) $((Y0 + y)) "$w" "$h"
  done
  for edit in "Edit1 $Edit1_X $Edit1_Y $Edit1_W $Edit1_H" "Edit2 $Edit2_X $Edit2_Y $Edit2_W $Edit2_H" "Edit3 $Edit3_X $Edit3_Y $Edit3_W $Edit3_H" "Edit4 $Edit4_X $Edit4_Y $Edit4_W $Edit4_H"; do
    read -r name x y w h <<<"$edit"
    readable "$name" $((X0 + x + 3)) $((Y0 + y + 3)) $((w - 6)) $((h - 6))
  done
  for button in "Button1 $Button1_X $Button1_Y $Button1_W $Button1_H" "Button2 $Button2_X $Button2_Y $Button2_W $Button2_H" "Button3 $Button3_X $Button3_Y $Button3_W $Button3_H"; do
    read -r name x y w h <<<"$button"
    readable "$name" $((X0 + x + 4)) $((Y0 + y + 4)) $((w - 8)) $((h - 8))
  done

  # The error dialog: its message, and its buttons' captions on their faces.
  wine_type_into $((X0 + Edit2_X + 40)) $((Y0 + Edit2_Y + 14)) abc
  press_at $((X0 + Button2_X + 88)) $((Y0 + Button2_Y + 24))
  DIALOG=$(wait_window sailboat)
  settled_screenshot "$SHOT" || fail "$SET: the dialog's screen never settled"
  cp "$SHOT" "$WORK/$SET-dialog.png"
  read -r DX DY < <(client_origin "$DIALOG")
  read -r DW DH < <(client_size "$DIALOG")
  echo "$SET: the dialog is $DW x $DH at $DX,$DY"
  # The parts the dialog's background does not reach round: the icon at
  # the top left, and the two buttons in the lower half.
  mapfile -t parts < <("${MEASURE[@]}" controls "$SHOT" $((DX + 1)) $((DY + 1)) $((DW - 2)) $((DH - 2)))
  buttons=0
  text_left=$((DX + DW / 4))
  text_bottom=$((DY + DH))
  for part in "${parts[@]}"; do
    read -r px py pw ph <<<"$part"
    if [ "$py" -gt $((DY + DH / 2)) ]; then
      buttons=$((buttons + 1))
      readable "dialog button $buttons" $((px + 3)) $((py + 3)) $((pw - 6)) $((ph - 6))
      [ "$py" -lt "$text_bottom" ] && text_bottom=$py
    else
      text_left=$((px + pw + 4))
    fi
  done
  [ "$buttons" = 2 ] || fail "$SET: the dialog shows $buttons buttons: ${parts[*]}"
  readable "the dialog's message" "$text_left" $((DY + 4)) $((DX + DW - 4 - text_left)) $((text_bottom - DY - 8))
  xdotool key Escape
  expect_exit 0
done
echo "PASS: wine.contrast"
