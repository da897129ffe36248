#!/usr/bin/env bash
# The installer for one user: a silent install puts the program into the
# user's own programs folder with a Start-menu entry and an entry under
# "Apps & features"; the installed program starts; a silent uninstall takes
# away what the installer put there and nothing else.
source "$(dirname "$0")/lib.sh"
start_x
new_prefix
[ -f "$SETUP" ] || fail "no installer at $SETUP: run ./windows.sh first"
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\sailboat'

unix_path() { winepath -u "$(wine cmd /c echo "$1" | tr -d '\r')" 2>/dev/null; }
LOCALAPPDATA=$(unix_path '%LOCALAPPDATA%')
APPDATA=$(unix_path '%APPDATA%')
[ -d "$LOCALAPPDATA" ] && [ -d "$APPDATA" ] || fail "no user folders in the prefix"
FOLDER="${LOCALAPPDATA%/}/Programs/sailboat"
SHORTCUT="${APPDATA%/}/Microsoft/Windows/Start Menu/Programs/sailboat.lnk"

wine "$SETUP" /S >"$WORK/setup.log" 2>&1 || fail "the silent install failed: $(cat "$WORK/setup.log")"
wineserver -w
[ -f "$FOLDER/sailboat.exe" ] || fail "no sailboat.exe in $FOLDER"
[ -f "$FOLDER/platforms/qwindows.dll" ] || fail "no platform plugin in $FOLDER"
[ -f "$FOLDER/uninstall.exe" ] || fail "no uninstaller in $FOLDER"
[ -f "$SHORTCUT" ] || fail "no Start-menu entry at $SHORTCUT"
query() { wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}'; }
[ "$(query DisplayName)" = sailboat ] || fail "Apps & features: DisplayName is '$(query DisplayName)'"
[ -n "$(query DisplayVersion)" ] || fail "Apps & features: no DisplayVersion"
grep -q 'uninstall.exe' <<<"$(query UninstallString)" || fail "Apps & features: no UninstallString"
grep -q '/S' <<<"$(query QuietUninstallString)" || fail "Apps & features: no QuietUninstallString"
[ ! -e "$WINEPREFIX/drive_c/Program Files/sailboat" ] || fail "installed for all users"
unzip -Z1 "$ZIP" | grep -v '/$' | sed 's|^[^/]*/||' | LC_ALL=C sort >"$WORK/zip-files"
(cd "$FOLDER" && find . -type f ! -name uninstall.exe | sed 's|^\./||' | LC_ALL=C sort >"$WORK/installed-files")
diff -u "$WORK/zip-files" "$WORK/installed-files" || fail "the installer's files are not the zip's"
echo "installed: $(wc -l <"$WORK/installed-files") files, the zip's, in $FOLDER"

start_wine_app "$FOLDER/sailboat.exe"
WIN=$(wait_window Form1)
"$CLOSE_WINDOW" "$WIN"
expect_exit 0
echo "the installed program starts and closes with exit code 0"

# A file of the user's own in the folder stays, and so does the folder.
echo mine >"$FOLDER/notes.txt"
wine "$FOLDER/uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the silent uninstall failed"
# The uninstaller runs from a copy of itself; wait for it.
wineserver -w
[ ! -e "$FOLDER/sailboat.exe" ] || fail "sailboat.exe is still there"
[ ! -e "$FOLDER/uninstall.exe" ] || fail "the uninstaller is still there"
[ ! -e "$SHORTCUT" ] || fail "the Start-menu entry is still there"
[ -z "$(query DisplayName)" ] || fail "still under Apps & features"
[ "$(find "$FOLDER" -mindepth 1)" = "$FOLDER/notes.txt" ] || fail "left behind: $(find "$FOLDER" -mindepth 1)"
rm "$FOLDER/notes.txt"
# Without files of the user's, nothing is left.
wine "$SETUP" /S >"$WORK/setup.log" 2>&1 || fail "the second silent install failed"
wineserver -w
wine "$FOLDER/uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the second silent uninstall failed"
wineserver -w
[ ! -e "$FOLDER" ] || fail "left behind: $(find "$FOLDER")"
echo "uninstalled: the program, its entry and its registration are gone, the user's file stayed"
echo "PASS: wine.installer"
