#!/usr/bin/env bash
# The program with a real screen reader: Orca on a private D-Bus session and
# accessibility bus, with its settings in the test's own folder. There is no
# speech synthesizer here; Orca's debug log holds every utterance it speaks,
# with its time, and that is what the user would hear. Orca writes the log
# through a buffer, so it is read once Orca has ended, step by step by time.
source "$(dirname "$0")/../support/lib.sh"
source "$(dirname "$0")/../support/speech.sh"
private_session "$@"
skip_if_orca_runs
start_x

start_orca
trap 'kill "$ORCA_PID" "$BUS_PID" 2>/dev/null || true; cleanup' EXIT

wait_for_orca
step "Form1 opens"
start_app
wait_window Form1 >/dev/null
settle 2

EDIT1=($((FORM1_LEFT + Edit1_X + 40)) $((FORM1_TOP + Edit1_Y + 14)))
BUTTON1=($((FORM1_LEFT + Button1_X + 86)) $((FORM1_TOP + Button1_Y + 25)))

type_into "${EDIT1[@]}" 1
settle 1
step "scale 1 by a click"
click_at "${BUTTON1[@]}"
settle
step "Tab into Edit2"
xdotool key Tab
settle
xdotool type --delay 10 30
settle 1
step "Tab onto Button2"
xdotool key Tab
settle
step "rotate 30 by the keyboard"
xdotool key space
settle
step "Tab into Edit3"
xdotool key Tab
settle
step "Tab into Edit4"
xdotool key Tab
settle
# By the keyboard, as a screen reader's user works: Orca handles a mouse
# click late and may take the dialog that the click opened for the place it
# was clicked, and present nothing of it.
type_into "${EDIT1[@]}" abc
settle 1
step "Tab onto Button1"
xdotool key Tab
settle
step "a failed scale"
xdotool key space
wait_window sailboat >/dev/null
settle 2
step "OK"
xdotool key Return
wait_window_gone sailboat
settle 1
expect_running
step "end"

stop_orca

print_steps

expect_said "Form1 opens" "Коэффициент масштабирования text."
# The picture's new description is spoken, though the focus is on the button.
expect_said "scale 1 by a click" "Рамка и кораблик. Кораблик целиком внутри области рисования. Центр (200, 200). Корпус: (50, 200), (105, 275), (250, 275), (275, 200)."
# The first Tab into each edit box speaks the box, not just the key.
expect_said "Tab into Edit2" "Угол поворота text."
expect_said "Tab onto Button2" "Повернуть push button."
expect_said "rotate 30 by the keyboard" "Корпус: (70, 125), (81, 218), (206, 290), (265, 237)."
expect_said "Tab into Edit3" "Координаты смещения: вправо text."
expect_said "Tab into Edit4" "Координаты смещения: вверх text."
# A failed command: the dialog and its message, and no picture.
expect_said "Tab onto Button1" "Масштабировать push button."
expect_said "a failed scale" 'Error'
expect_said "a failed scale" '"abc" is an invalid float.'
expect_not_said "a failed scale" "Рамка и кораблик"
expect_not_said "OK" "Рамка и кораблик"
echo "PASS: orca"
