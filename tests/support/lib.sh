# shellcheck shell=bash
# Helpers for the end-to-end tests: a private X server, the real program,
# xdotool for the user's hands and ImageMagick for the user's eyes.
# Sourced by each scenario; SAILBOAT, CLOSE_WINDOW and WORK come from CTest.
set -euo pipefail

# Form1's layout: FORM1_LEFT and the like, and Edit1_X, Edit1_Y, Edit1_W,
# Edit1_H for every control, from resources/layouts/Form1.json. The names
# are given here for shellcheck, which cannot see into the eval.
# shellcheck disable=SC2034
FORM1_LEFT='' FORM1_TOP='' FORM1_WIDTH='' FORM1_HEIGHT='' PaintBox1_X='' PaintBox1_Y='' PaintBox1_W='' \
  PaintBox1_H='' Label1_X='' Label1_Y='' Label1_W='' Label1_H='' Edit1_X='' Edit1_Y='' Edit1_W='' Edit1_H='' Button1_X='' \
  Button1_Y='' Button1_W='' Button1_H='' Label2_X='' Label2_Y='' Label2_W='' Label2_H='' Edit2_X='' Edit2_Y='' Edit2_W='' \
  Edit2_H='' Button2_X='' Button2_Y='' Button2_W='' Button2_H='' Label3_X='' Label3_Y='' Label3_W='' Label3_H='' \
  Edit3_X='' Edit3_Y='' Edit3_W='' Edit3_H='' Edit4_X='' Edit4_Y='' Edit4_W='' Edit4_H='' Button3_X='' Button3_Y='' \
  Button3_W='' Button3_H=''
eval "$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/layout.py")"

source "$(dirname "${BASH_SOURCE[0]}")/waits.sh"

APP_PID=""
XVFB_PID=""
SHOT="$WORK/shot.png"
mkdir -p "$WORK"

fail() {
  echo "FAIL: $*" >&2
  [ -f "$SHOT" ] && cp "$SHOT" "$WORK/failure.png" && echo "last screenshot: $WORK/failure.png" >&2
  exit 1
}

# The X server is waited for: one still shutting down removes its socket
# files after a new server may have taken the same display number, which
# would leave the new one unreachable.
stop_x() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  stop_x
}
trap cleanup EXIT

# start_x [WIDTHxHEIGHT [DEPTH]]: an X server of the test's own, 1600 x 1200
# at 24 bits unless told. It listens on an abstract socket only: a socket file of the display
# can be removed by another test's server that had the same display number
# and is still going away, which would leave this one unreachable, while an
# abstract socket lives exactly as long as its server. It keeps its
# resources (Xft.dpi among them) when its last client goes. The server must also
# answer a client before the test goes on, or another one is started.
start_x() {
  local fdfile="$WORK/display"
  for _ in 1 2 3; do
    rm -f "$fdfile"
    Xvfb -displayfd 3 -screen 0 "${1:-1600x1200}x${2:-24}" -nolisten tcp -nolisten unix -noreset 3>"$fdfile" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    wait_for_file "$fdfile" "Xvfb's display"
    DISPLAY=":$(tr -d '\n' <"$fdfile")"
    export DISPLAY
    for _ in $(seq 20); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.05
    done
    echo "the X server on $DISPLAY does not answer; starting another" >&2
    stop_x
  done
  fail "no X server answered"
}

# wait_for_file FILE WHAT: waits for a program of the test to write FILE, as
# a server writes its port or Xvfb its display.
wait_for_file() {
  wait_until test -s "$1" || fail "$2 did not come: nothing in $1 within $WAIT_SECONDS s"
}

start_app() {
  env -u QT_QPA_PLATFORM LC_ALL= LC_NUMERIC= LANG=C.UTF-8 "$SAILBOAT" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
}

# Prints the id of the visible window with exactly this name, waiting for it,
# and failing at once should the program end before it.
wait_window() {
  local name="$1" id deadline=$((SECONDS + WAIT_SECONDS))
  while [ "$SECONDS" -le "$deadline" ]; do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
      fail "the program ended before $name appeared: $(cat "$WORK/app.log" 2>/dev/null)"
    fi
    sleep 0.05
  done
  fail "no window named $name"
}

# Waits until no visible window has this name. A search can fail for a
# moment while another window comes or goes (Wine makes and drops many), so
# the window counts as gone only when three searches in a row miss it.
wait_window_gone() {
  local name="$1" misses=0 deadline=$((SECONDS + WAIT_SECONDS))
  while [ "$SECONDS" -le "$deadline" ]; do
    if xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; then
      misses=0
    else
      misses=$((misses + 1))
      [ "$misses" -ge 3 ] && return 0
    fi
    sleep 0.05
  done
  fail "window $name did not go away"
}

# Waits for the program to end and checks its exit code. A program still
# running after the wait's budget fails the test, unless the scenario's
# program_not_ended, where it defines one, counts it as ended by returning 0.
expect_exit() {
  local expected="$1"
  wait_until program_ended || true
  if kill -0 "$APP_PID" 2>/dev/null; then
    if declare -F program_not_ended >/dev/null && program_not_ended; then
      APP_PID=""
      return 0
    fi
    fail "the program is still running"
  fi
  local rc=0
  wait "$APP_PID" || rc=$?
  APP_PID=""
  [ "$rc" -eq "$expected" ] || fail "exit code $rc, expected $expected"
}

program_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

expect_running() {
  kill -0 "$APP_PID" 2>/dev/null || fail "the program has ended"
}

# Takes a picture of the screen.
screenshot() {
  import -window root "$SHOT"
}

# Prints the colour (RRGGBB) of each screen pixel "x,y" given, from the last screenshot.
pixels() {
  local format="" point
  for point in "$@"; do
    format+="%[hex:u.p{$point}] "
  done
  convert "$SHOT" -format "$format" info:
}

# expect_pixel NAME X Y RRGGBB: checks the last screenshot and, while the
# pixel is not yet as expected, takes new ones, so a slow machine gets the
# time to handle the events and paint.
expect_pixel() {
  local got deadline=$((SECONDS + WAIT_SECONDS))
  while [ "$SECONDS" -le "$deadline" ]; do
    got=$(pixels "$2,$3" | tr -d ' ')
    got=${got:0:6}
    [ "$got" = "$4" ] && return 0
    sleep 0.1
    screenshot
  done
  fail "$1 at ($2, $3) is $got, expected $4"
}

click_at() {
  xdotool mousemove "$1" "$2" click 1
}

# Clicks into an edit box (screen coordinates of a point in it) and types.
type_into() {
  click_at "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 10 "$3"
}

# dialog_text TYPED: the error dialog's whole text for a rotation by TYPED,
# as Ctrl+C copies it: the program's message for the text, in the dialog's
# copied form as the toolkit makes it (DIALOG_COPY_TEXT, from CTest).
dialog_text() {
  "$DIALOG_COPY_TEXT" sailboat "$(printf '"%s" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.' "$1")" OK Cancel
}

# What Ctrl+C copies from the focused window onto the clipboard, read with
# xclip on the test's own X server; Windows' line ends are made plain.
copy_with_ctrl_c() {
  local window="$1" text
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  for _ in $(seq 50); do
    printf '' | xclip -selection clipboard
    xdotool key ctrl+c
    sleep 0.1
    text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true)
    if [ -n "$text" ]; then
      printf '%s\n' "$text"
      return 0
    fi
  done
  fail "Ctrl+C copied nothing"
}
