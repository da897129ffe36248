#!/usr/bin/env bash
# The program under the default palette and under qt6ct's dark "darker"
# scheme, at the default font and at 11 and 14 pt: every text reads against
# its background (a contrast of at least 4.5 : 1, measured on the screen) and
# no caption's ink touches its label's edges.
source "$(dirname "$0")/../support/lib.sh"
MEASURE=(/usr/bin/python3 "$(dirname "$0")/../support/screen.py")
start_x

# qt6ct reads its configuration from the test's own folder.
configure_qt6ct() {
  local scheme="$1" points="$2"
  mkdir -p "$WORK/config/qt6ct"
  cat >"$WORK/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/$scheme.conf
custom_palette=true
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
}

# Labels and edit boxes: name, left, top, width, height in Form1's client area.
labels=("Label1 $Label1_X $Label1_Y" "Label2 $Label2_X $Label2_Y" "Label3 $Label3_X $Label3_Y")
edits=("Edit1 $Edit1_X $Edit1_Y $Edit1_W $Edit1_H" "Edit2 $Edit2_X $Edit2_Y $Edit2_W $Edit2_H" "Edit3 $Edit3_X $Edit3_Y $Edit3_W $Edit3_H" "Edit4 $Edit4_X $Edit4_Y $Edit4_W $Edit4_H")
buttons=("Button1 $Button1_X $Button1_Y $Button1_W $Button1_H" "Button2 $Button2_X $Button2_Y $Button2_W $Button2_H" "Button3 $Button3_X $Button3_Y $Button3_W $Button3_H")

check_run() {
  local what="$1"
  start_app
  wait_window Form1 >/dev/null
  local edit name x y w h
  for edit in "${edits[@]}"; do
    read -r name x y w h <<<"$edit"
    type_into $((FORM1_LEFT + x + 20)) $((FORM1_TOP + y + h / 2)) "12-34"
  done
  # The last key on the screen.
  settled_screenshot "$SHOT" || fail "$what: the screen never settled"
  cp "$SHOT" "$WORK/$what.png"
  local control background ratio
  for control in "${edits[@]}" "${buttons[@]}"; do
    read -r name x y w h <<<"$control"
    read -r background ratio < <("${MEASURE[@]}" contrast "$SHOT" $((FORM1_LEFT + x + 3)) $((FORM1_TOP + y + 3)) $((w - 6)) $((h - 6)))
    echo "$what: $name text on $background reads at $ratio : 1"
    awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$what: $name reads at $ratio : 1"
  done
  local label bw bh il it ir ib
  for label in "${labels[@]}"; do
    read -r name x y <<<"$label"
    read -r bw bh il it ir ib < <("${MEASURE[@]}" box "$SHOT" $((FORM1_LEFT + x)) $((FORM1_TOP + y)))
    read -r background ratio < <("${MEASURE[@]}" contrast "$SHOT" $((FORM1_LEFT + x)) $((FORM1_TOP + y)) "$bw" "$bh")
    echo "$what: $name ${bw}x$bh, ink $il..$ir x $it..$ib, text on $background reads at $ratio : 1"
    awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$what: $name reads at $ratio : 1"
    [ "$il" -ge 0 ] || fail "$what: $name shows no text"
    [ "$ir" -lt $((bw - 1)) ] && [ "$ib" -lt $((bh - 1)) ] || fail "$what: $name's caption touches its edge"
  done
  # The error dialog: scale with a text that is no number.
  type_into $((FORM1_LEFT + Edit1_X + 20)) $((FORM1_TOP + Edit1_Y + 14)) "abc"
  click_at $((FORM1_LEFT + Button1_X + 86)) $((FORM1_TOP + Button1_Y + 25))
  local dialog
  dialog=$(wait_window sailboat)
  settled_screenshot "$SHOT" || fail "$what: the dialog's screen never settled"
  cp "$SHOT" "$WORK/$what-dialog.png"
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  # Right of the icon: the message and the buttons.
  read -r background ratio < <("${MEASURE[@]}" contrast "$SHOT" $((X + 70)) $((Y + 8)) $((WIDTH - 80)) $((HEIGHT - 16)))
  echo "$what: dialog text on $background reads at $ratio : 1"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$what: the dialog reads at $ratio : 1"
  xdotool key Escape
  expect_exit 0
}

unset QT_QPA_PLATFORMTHEME
check_run light-default

export XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORMTHEME=qt6ct
for points in 9 11 14; do
  configure_qt6ct darker "$points"
  check_run "dark-${points}pt"
done
configure_qt6ct airy 14
check_run "light-14pt"
echo "PASS: themes"
