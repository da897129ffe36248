# Helpers for the tests under Wine: the Windows build unpacked from its zip,
# run by Wine in a prefix of the test's own on an X server of its own, with
# the Linux build beside it as the reference for the picture. Sourced by each
# scenario; SAILBOAT (the Linux build), ZIP, WINE_TEMPLATE, CLOSE_WINDOW and
# WORK come from CTest.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

export WINEPREFIX="$WORK/prefix"
export WINEDEBUG=-all
# No Mono or Gecko: the prefix would ask to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
unset QT_QPA_PLATFORM
# Wine takes its time to start a program on a loaded machine.
export WINDOW_WAIT_TRIES=1200

wine_cleanup() {
  wineserver -k 2>/dev/null || true
  cleanup
}
trap wine_cleanup EXIT

# A prefix of this test's own, copied from the one the fixture made.
new_prefix() {
  [ -d "$WINE_TEMPLATE" ] || fail "no Wine prefix template at $WINE_TEMPLATE"
  rm -rf "$WINEPREFIX"
  cp -a "$WINE_TEMPLATE" "$WINEPREFIX"
}

# The program from the zip, unpacked into the test's folder: prints the path
# of sailboat.exe.
unpack_zip() {
  [ -f "$ZIP" ] || fail "no zip at $ZIP: run ./windows.sh first"
  rm -rf "$WORK/app"
  mkdir -p "$WORK/app"
  unzip -q "$ZIP" -d "$WORK/app"
  local exe
  exe=$(find "$WORK/app" -name sailboat.exe | head -1)
  [ -n "$exe" ] || fail "no sailboat.exe in the zip"
  echo "$exe"
}

# start_wine_app EXE [VARIABLE=VALUE...]: the Windows program under Wine.
# wine's own exit code is the program's.
start_wine_app() {
  local exe="$1"
  shift
  env "$@" wine "$exe" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
}

# wine_reg KEY NAME TYPE DATA: sets a value in the prefix's registry.
wine_reg() {
  wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 || fail "could not set $1\\$2"
}

# Prints a system colour of the prefix's registry as RRGGBB.
registry_colour() {
  wine reg query 'HKCU\Control Panel\Colors' /v "$1" | tr -d '\r' |
    awk -v name="$1" '$1 == name {printf "%02X%02X%02X\n", $3, $4, $5}'
}

MEASURE=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../e2e/screen.py")

# Prints "X Y" of a window's client area on the screen.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# Prints "WIDTH HEIGHT" of a window's client area.
client_size() {
  xwininfo -id "$1" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}'
}

# A click with the button held for a moment: without a window manager, Wine
# loses a press and release that come too close together.
press_at() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.15
  xdotool mouseup 1
}

# Clicks into an edit box at a screen point and types, as a user would.
wine_type_into() {
  press_at "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$3"
}

# crop SHOT X Y WIDTH HEIGHT OUT
crop() {
  convert "$1" -crop "$4x$5+$2+$3" +repage "$6"
}

# Prints how many pixels two paint-area pictures differ in, once each one's
# background is taken for the same colour. The Linux picture is scaled by a
# whole factor first, without smoothing.
paint_area_difference() {
  local linux="$1" linux_bg="$2" windows="$3" windows_bg="$4" factor="$5"
  convert "$linux" -fill '#FF00FF' -opaque "#$linux_bg" -sample "$((factor * 100))%" "$WORK/a.png"
  convert "$windows" -fill '#FF00FF' -opaque "#$windows_bg" "$WORK/b.png"
  compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true
}

# The Linux build's paint area after a scale by 1, a rotation by 30 and a
# shift by (20, 10), saved as linux-scale.png, linux-rotate.png and
# linux-shift.png, with its background in LINUX_BG.
linux_reference() {
  start_app
  local win x0 y0
  win=$(wait_window Form1)
  read -r x0 y0 < <(client_origin "$win")
  screenshot
  LINUX_BG=$(pixels "$((x0 + 20)),$((y0 + 20))" | tr -d ' ')
  LINUX_BG=${LINUX_BG:0:6}
  type_into $((x0 + 992 + 40)) $((y0 + 144 + 14)) 1
  click_at $((x0 + 952 + 86)) $((y0 + 192 + 25))
  screenshot
  expect_pixel "Linux hull" $((x0 + 48 + 160)) $((y0 + 56 + 240)) B5B5B5
  crop "$SHOT" $((x0 + 48)) $((y0 + 56)) 800 800 "$WORK/linux-scale.png"
  type_into $((x0 + 992 + 40)) $((y0 + 392 + 14)) 30
  click_at $((x0 + 952 + 88)) $((y0 + 448 + 24))
  screenshot
  expect_pixel "Linux turned hull" $((x0 + 48 + 155)) $((y0 + 56 + 217)) B5B5B5
  crop "$SHOT" $((x0 + 48)) $((y0 + 56)) 800 800 "$WORK/linux-rotate.png"
  type_into $((x0 + 944 + 40)) $((y0 + 648 + 14)) 20
  type_into $((x0 + 1056 + 40)) $((y0 + 648 + 14)) 10
  click_at $((x0 + 965 + 82)) $((y0 + 704 + 25))
  screenshot
  expect_pixel "Linux shifted hull" $((x0 + 48 + 175)) $((y0 + 56 + 207)) B5B5B5
  crop "$SHOT" $((x0 + 48)) $((y0 + 56)) 800 800 "$WORK/linux-shift.png"
  "$CLOSE_WINDOW" "$win"
  expect_exit 0
}

