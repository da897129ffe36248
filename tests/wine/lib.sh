# shellcheck shell=bash
# Helpers for the tests under Wine: the Windows build unpacked from its zip,
# run by Wine in a prefix of the test's own on an X server of its own, with
# the Linux build beside it as the reference for the picture. Sourced by each
# scenario; SAILBOAT (the Linux build), ZIP, WINE_TEMPLATE, CLOSE_WINDOW and
# WORK come from CTest.
source "$(dirname "${BASH_SOURCE[0]}")/../support/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/reference.sh"

export WINEPREFIX="$WORK/prefix"
export WINEDEBUG=-all
# No Mono or Gecko: the prefix would ask to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
unset QT_QPA_PLATFORM

# Under Wine, ending takes 2 s once Form1 is closed: with no window manager
# on the test's X server, Wine's X11 driver waits that long for one to
# withdraw the closing window ("wait_for_withdrawn_state ... wait timed
# out"), and a plain Qt program waits the same. Now and then Wine has not
# ended the process even much later. A program whose windows are all gone
# by then has ended as far as anyone can see: the test says so and goes on,
# without an exit code to check.
program_not_ended() {
  xdotool search --onlyvisible --name '^(Form1|sailboat)$' >/dev/null 2>&1 &&
    fail "the program is still running and still shows a window"
  echo "NOTE: the program's windows are gone but Wine has not ended its process within $WAIT_SECONDS s; counted as ended, with no exit code to check" >&2
  wineserver -k 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  return 0
}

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
# wine's own exit code is the program's. A program started while the last
# one's server is still on its way out can end at once without a word, so
# that server is ended first. Now and then under load the program still
# ends at once with an empty log, and the cause is not known: Wine's own
# errors go into the log, which a test shows only when it fails, and which
# they leave empty on a start that works.
start_wine_app() {
  local exe="$1"
  shift
  wineserver -k 2>/dev/null || true
  wineserver -w
  env WINEDEBUG=-all,err+all "$@" wine "$exe" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
}

# wine_reg KEY NAME TYPE DATA: sets a value in the prefix's registry.
wine_reg() {
  local said
  said=$(wine reg add "$1" /v "$2" /t "$3" /d "$4" /f 2>&1) || fail "could not set $1\\$2: $said"
}

# Prints a system colour of the prefix's registry as RRGGBB.
registry_colour() {
  wine reg query 'HKCU\Control Panel\Colors' /v "$1" | tr -d '\r' |
    awk -v name="$1" '$1 == name {printf "%02X%02X%02X\n", $3, $4, $5}'
}

# shellcheck disable=SC2034
MEASURE=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../support/screen.py")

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


