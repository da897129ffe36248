#!/usr/bin/env bash
# Where the program cannot open its window it says why in one line and ends
# with a non-zero exit code, at once: with no display at all, and on a
# screen of 256 colours, which Qt's widgets crash on. A 16-bit screen is
# enough.
source "$(dirname "$0")/../support/lib.sh"

# expect_refusal WHAT WORDS: the program, started as it is now, ends within
# ten seconds with exit code 1 and its last line of output naming WORDS.
expect_refusal() {
  local what="$1" words="$2" status=0
  env -u QT_QPA_PLATFORM LANG=C.UTF-8 timeout 10 "$SAILBOAT" >"$WORK/app.log" 2>&1 || status=$?
  [ "$status" = 1 ] || fail "$what: the exit code is $status, not 1: $(cat "$WORK/app.log")"
  local last
  last="$(tail -1 "$WORK/app.log")"
  [[ "$last" == "sailboat: "*"$words"* ]] || fail "$what: the program said: $(cat "$WORK/app.log")"
  echo "$what: $last"
}

(unset DISPLAY WAYLAND_DISPLAY; expect_refusal "no display" "no display was found")

start_x 1600x1200 8
expect_refusal "an 8-bit screen" "8-bit colour"
stop_x

start_x 1600x1200 16
start_app
wait_window Form1 >/dev/null
echo "a 16-bit screen: Form1 opens"
echo "PASS: start"
