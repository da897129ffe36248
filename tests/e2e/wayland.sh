#!/usr/bin/env bash
# The scale rule under Wayland: weston's headless output at a scale of 2,
# once with room for Form1 at twice its size (3840 x 2160 device pixels) and
# once without (2880 x 1800), read back with weston's screenshooter. Form1
# is drawn at scale 2 where it fits and at 1 where it does not, on the
# screen either way.
source "$(dirname "$0")/../support/lib.sh"

export XDG_RUNTIME_DIR="$WORK/run"
rm -rf "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
WESTON_PID=""
wayland_cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null && wait "$WESTON_PID" 2>/dev/null || true
  stop_x
}
trap wayland_cleanup EXIT

# The width of Form1's window in device pixels: the run of the window's
# background colour across the screenshot's middle row, the blank paint
# area included.
window_width() {
  local row=$(($2 / 2))
  convert "$1" -crop "${3}x1+0+$row" +repage txt:- | awk -v bg="$4" '
    index(toupper($0), "#" bg) { split($1, p, ","); x = p[1] + 0; if (first == "") first = x; last = x }
    END { if (first == "") print 0; else print last - first + 1 }'
}

for row in "1920 1080 2 2" "1440 900 2 1"; do
  read -r width height output scale <<<"$row"
  socket="wayland-sailboat-$width"
  weston --backend=headless-backend.so --use-pixman --debug --width="$width" --height="$height" \
    --scale="$output" --socket="$socket" --idle-time=0 >"$WORK/weston-$width.log" 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.05
  done
  [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start"
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" LANG=C.UTF-8 "$SAILBOAT" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  device_width=$((width * output))
  device_height=$((height * output))
  measured=0
  for _ in $(seq 40); do
    sleep 0.25
    rm -f "$WORK"/wayland-screenshot-*.png
    (cd "$WORK" && WAYLAND_DISPLAY="$socket" timeout 10 weston-screenshooter >/dev/null 2>&1) || continue
    SHOT=$(ls "$WORK"/wayland-screenshot-*.png 2>/dev/null | head -1)
    [ -n "$SHOT" ] || continue
    measured=$(window_width "$SHOT" "$device_height" "$device_width" EFEFEF)
    [ "$measured" -ge $((FORM1_WIDTH * scale)) ] && break
  done
  echo "$device_width x $device_height device pixels at output scale $output: Form1's window $measured pixels wide"
  # The window's own border may add a few pixels on each side.
  [ "$measured" -ge $((FORM1_WIDTH * scale)) ] && [ "$measured" -le $((FORM1_WIDTH * scale + 24)) ] ||
    fail "$device_width x $device_height: Form1 is $measured device pixels wide, expected $((FORM1_WIDTH * scale)) at scale $scale"
  [ "$measured" -le "$device_width" ] || fail "$device_width x $device_height: Form1 does not fit"
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  kill "$WESTON_PID"
  wait "$WESTON_PID" 2>/dev/null || true
  WESTON_PID=""
done
echo "PASS: e2e.wayland"
