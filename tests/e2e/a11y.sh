#!/usr/bin/env bash
# The program as a screen reader meets it: a private D-Bus session with its
# own accessibility bus, read by a real AT-SPI client (pyatspi).
source "$(dirname "$0")/../support/lib.sh"
start_x
export XDG_RUNTIME_DIR="$WORK/runtime"
rm -rf "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME LC_ALL= LC_NUMERIC= LANG=C.UTF-8 \
  dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/a11y.py" "$SAILBOAT" "$WORK" || fail "see above"
echo "PASS: a11y"
