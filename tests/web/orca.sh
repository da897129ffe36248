#!/usr/bin/env bash
# The page with a real screen reader: Orca reading Debian's Chromium, with a
# window on an X server of its own, over a private D-Bus session and
# accessibility bus, as e2e.orca reads the desktop program. Orca's debug log
# holds every utterance, with its time; it is read once Orca has ended, step
# by step by time. The keyboard alone works the page, as a screen reader's
# user does. FOLDER and WORK come from CTest.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/../support/speech.sh"
private_session "$@"
skip_if_orca_runs
start_x
rm -f "$WORK/server.port"

/usr/bin/python3 "$(dirname "$0")/../../scripts/serve.py" --bind 127.0.0.1 --port 0 --port-file "$WORK/server.port" \
  "$FOLDER" 2>"$WORK/server.log" &
SERVER_PID=$!
# Whatever the test has started goes with it, also where it ends early: an
# Orca of another test that started meanwhile makes start_orca skip, and a
# server left running would hold the test's output open.
ORCA_PID="" BUS_PID="" BROWSER_PID=""
trap 'kill "$SERVER_PID" ${ORCA_PID:+"$ORCA_PID"} ${BUS_PID:+"$BUS_PID"} ${BROWSER_PID:+"$BROWSER_PID"} 2>/dev/null || true; cleanup' EXIT
wait_for_file "$WORK/server.port" "the server's port"
URL="http://127.0.0.1:$(cat "$WORK/server.port")/"

start_orca

# Chromium gives its tree over AT-SPI only where it is asked to.
sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
wait_for_orca
step "the page opens"
ACCESSIBILITY_ENABLED=1 LANG=en_US.UTF-8 chromium "${sandbox[@]}" --user-data-dir="$WORK/profile" --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync --disable-quic \
  --force-renderer-accessibility --enable-unsafe-swiftshader --window-position=0,0 --window-size=1500,1200 \
  --app="$URL" >"$WORK/chromium.log" 2>&1 &
BROWSER_PID=$!
window="$(wait_window Sailboat)"
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The program starts with the focus in Edit1.
settle 8

xdotool type --delay 20 1
settle 1
step "Tab onto Button1"
xdotool key Tab
settle
step "scale 1"
xdotool key space
settle 3
step "Tab into Edit2"
xdotool key Tab
settle
xdotool type --delay 20 30
settle 1
step "Tab onto Button2"
xdotool key Tab
settle
step "rotate 30"
xdotool key space
settle 3
step "Tab into Edit3"
xdotool key Tab
settle
step "Tab into Edit4"
xdotool key Tab
settle
# Back to Edit2 for a text that is no number.
xdotool key shift+Tab shift+Tab shift+Tab
settle 1
xdotool key ctrl+a
xdotool type --delay 20 abc
settle 1
xdotool key Tab
settle 1
step "a failed rotation"
xdotool key space
settle 3
step "OK"
xdotool key Return
settle 2
step "end"

stop_orca

print_steps

expect_said "the page opens" "Коэффициент масштабирования"
expect_said "Tab onto Button1" "Масштабировать"
expect_said "scale 1" "Рамка и кораблик. Кораблик целиком внутри области рисования."
expect_said "Tab into Edit2" "Угол поворота"
expect_said "Tab onto Button2" "Повернуть"
expect_said "rotate 30" "Корпус: (70, 125), (81, 218), (206, 290), (265, 237)."
expect_said "Tab into Edit3" "Координаты смещения: вправо"
expect_said "Tab into Edit4" "Координаты смещения: вверх"
expect_said "a failed rotation" '"abc" is an invalid integer.'
expect_not_said "a failed rotation" "Рамка и кораблик"
echo "PASS: orca in Chromium"
