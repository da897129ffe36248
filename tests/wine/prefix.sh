#!/usr/bin/env bash
# Makes the Wine prefix that every test under Wine starts from a copy of: a
# new prefix settled once, with Tahoma, the font Qt asks Windows for, which
# Debian's Wine leaves out of a new prefix.
source "$(dirname "$0")/lib.sh"
export WINEPREFIX="$WINE_TEMPLATE"
rm -rf "$WINEPREFIX"
start_x
wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$WORK/wineboot.log")"
wineserver -w
fonts="$WINEPREFIX/drive_c/windows/Fonts"
[ -d "$fonts" ] || fail "the new prefix has no Fonts folder"
cp /usr/share/wine/fonts/tahoma*.ttf "$fonts/"
echo "PASS: a Wine prefix in $WINEPREFIX"
