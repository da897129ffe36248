#!/usr/bin/env bash
# The ways Windows ends a program from outside end it as a close does, with
# exit code 0: taskkill without /f (a close message to its windows), also
# while the error dialog is open, and the end of the session.
source "$(dirname "$0")/lib.sh"
start_x
new_prefix
EXE=$(unpack_zip)

open_dialog() {
  read -r X0 Y0 < <(client_origin "$WIN")
  wine_type_into $((X0 + Edit2_X + 40)) $((Y0 + Edit2_Y + 14)) abc
  press_at $((X0 + Button2_X + 88)) $((Y0 + Button2_Y + 24))
  wait_window sailboat >/dev/null
}

start_wine_app "$EXE"
WIN=$(wait_window Form1)
wine taskkill /im sailboat.exe >"$WORK/taskkill.log" 2>&1 || fail "taskkill: $(cat "$WORK/taskkill.log")"
expect_exit 0
echo "taskkill: exit code 0"

start_wine_app "$EXE"
WIN=$(wait_window Form1)
open_dialog
wine taskkill /im sailboat.exe >"$WORK/taskkill.log" 2>&1 || fail "taskkill: $(cat "$WORK/taskkill.log")"
expect_exit 0
echo "taskkill with the dialog open: exit code 0"

# wineboot sends the end of the session to every window and, without -k,
# kills nothing: the program ends by itself or not at all.
for dialog in no yes; do
  start_wine_app "$EXE"
  WIN=$(wait_window Form1)
  [ "$dialog" = yes ] && open_dialog
  wineboot --end-session >"$WORK/wineboot.log" 2>&1 || fail "wineboot --end-session: $(cat "$WORK/wineboot.log")"
  expect_exit 0
  echo "end of the session (dialog open: $dialog): exit code 0"
done
echo "PASS: wine.signals"
