#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program as closing Form1 does, with exit
# code 0, also while the error dialog is open.
source "$(dirname "$0")/../support/lib.sh"
start_x
for signal in TERM INT HUP; do
  start_app
  wait_window Form1 >/dev/null
  kill -s "$signal" "$APP_PID"
  expect_exit 0

  start_app
  wait_window Form1 >/dev/null
  # Scale with the box empty: the dialog opens.
  click_at $((FORM1_LEFT + Button1_X + 86)) $((FORM1_TOP + Button1_Y + 25))
  wait_window sailboat >/dev/null
  kill -s "$signal" "$APP_PID"
  expect_exit 0
  xdotool search --name '^(Form1|sailboat)$' >/dev/null 2>&1 && fail "a window outlived SIG$signal"
done
echo "PASS: signals"
