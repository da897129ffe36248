#!/usr/bin/env bash
# Makes the README's picture: Form1 of the real program on an X server of its
# own, after a scale by 1 and a rotation by 30 degrees, cropped to the window
# and compressed without loss.
#
#   scripts/screenshot.sh [--program PATH] [--out FILE]
#
# Without --program it builds the program first; the picture goes to
# docs/form1.png unless told otherwise.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
source "$SAILBOAT_ROOT/tests/support/waits.sh"

program=""
out="$SAILBOAT_ROOT/docs/form1.png"
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "usage: $0 [--program PATH] [--out FILE]" >&2; exit 2 ;;
  esac
done

sailboat_install_missing "${sailboat_packages[@]}" xvfb xdotool x11-utils imagemagick optipng
if [ -z "$program" ]; then
  SAILBOAT_TARGET=sailboat sailboat_build >/dev/null
  program="$SAILBOAT_BUILD/app/sailboat"
fi

work="$(mktemp -d)"
xvfb="" app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -nolisten unix 3>"$work/display" 2>/dev/null &
xvfb=$!
wait_until test -s "$work/display" || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(tr -d '\n' <"$work/display")"
export DISPLAY
# The picture shows the program as it looks by default, in English number
# format, whatever the machine's own settings.
env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME LC_ALL= LC_NUMERIC= LANG=C.UTF-8 "$program" >/dev/null 2>&1 &
app=$!

form1_mapped() { xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1; }
wait_until form1_mapped || { echo "screenshot.sh: Form1 did not appear within $WAIT_SECONDS s" >&2; exit 1; }
window=$(xdotool search --onlyvisible --name '^Form1$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"

command() {
  local edit_x="$1" edit_y="$2" text="$3" button_x="$4" button_y="$5"
  xdotool mousemove $((X + edit_x)) $((Y + edit_y)) click 1 key ctrl+a BackSpace
  xdotool type --delay 10 "$text"
  xdotool mousemove $((X + button_x)) $((Y + button_y)) click 1
}
pixel() { import -window root "$work/shot.png" && convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:; }
shows() { [ "$(pixel "$1" "$2" | cut -c1-6)" = "$3" ]; }
wait_for() {
  wait_until shows "$@" || { echo "screenshot.sh: the picture did not appear" >&2; exit 1; }
}
command 1032 158 1 1038 217
wait_for $((X + 48 + 160)) $((Y + 56 + 240)) B5B5B5
command 1032 406 30 1040 472
wait_for $((X + 48 + 155)) $((Y + 56 + 217)) B5B5B5
# Away from the controls, so no button shows the pointer over it.
xdotool mousemove $((X + 1300)) $((Y + 950))
settled_screenshot "$work/shot.png" || { echo "screenshot.sh: the screen never settled" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
convert "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -strip "$work/form1.png"
optipng -quiet -o5 -strip all "$work/form1.png"
cp "$work/form1.png" "$out"
echo "$out: ${WIDTH} x ${HEIGHT}, $(stat -c %s "$out") bytes"
