#!/usr/bin/env bash
# Under a real window manager (openbox): where the frame and the client area
# lie, the dialog modal and transient for Form1, and Alt+F4 and the close
# box ending the program with exit code 0.
source "$(dirname "$0")/../support/lib.sh"
start_x
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME"
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null || true; cleanup' EXIT
# A loaded machine may take a while to start it.
for _ in $(seq 400); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)
grep -q 'window id' <<<"$check" || fail "openbox did not start: $(cat "$WORK/openbox.log")"

# The frame extents the window manager gives a managed window: left, right, top, bottom.
extents() {
  local _
  for _ in $(seq 400); do
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
    sleep 0.05
  done
  xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'
}

# Starts the program and reads where openbox put Form1: WIN, its frame
# extents and its client area's place and size.
start_framed() {
  start_app
  WIN=$(wait_window Form1)
  left="" right="" top="" bottom=""
  read -r left right top bottom < <(extents "$WIN") || true
  [[ "$bottom" =~ ^[0-9]+$ ]] || fail "openbox gave Form1 no frame extents"
  local geometry
  geometry=$(xwininfo -id "$WIN")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
  width=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
  height=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
}

start_framed
echo "frame extents $left $right $top $bottom, client at ($x, $y), $width x $height"
[ $((x - left)) -eq "$FORM1_LEFT" ] && [ $((y - top)) -eq "$FORM1_TOP" ] ||
  fail "frame at ($((x - left)), $((y - top))), expected ($FORM1_LEFT, $FORM1_TOP)"
[ "$width" -eq "$FORM1_WIDTH" ] && [ "$height" -eq "$FORM1_HEIGHT" ] ||
  fail "client area $width x $height, expected $FORM1_WIDTH x $FORM1_HEIGHT"

# Scale with the box empty: the error dialog.
click_at $((x + Button1_X + 86)) $((y + Button1_Y + 25))
DIALOG=$(wait_window sailboat)
xprop -id "$DIALOG" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$WIN")" || fail "dialog not transient for Form1: $(xprop -id "$DIALOG" WM_TRANSIENT_FOR)"
state=""
for _ in $(seq 100); do
  state=$(xprop -id "$DIALOG" _NET_WM_STATE)
  grep -q _NET_WM_STATE_MODAL <<<"$state" && break
  sleep 0.05
done
grep -q _NET_WM_STATE_MODAL <<<"$state" || fail "dialog not modal: $state"
xdotool key Return
wait_window_gone sailboat
expect_running

# Alt+F4, as openbox binds it.
xdotool windowactivate --sync "$WIN"
xdotool key alt+F4
expect_exit 0

# The close box at the right end of the title bar.
start_framed
screenshot
cp "$SHOT" "$WORK/framed.png"
click_at $((x + FORM1_WIDTH - 10)) $((y - top / 2))
expect_exit 0
echo "PASS: openbox"
