#!/usr/bin/env bash
# The Debian package as a user gets it: built by ./package.sh (which also runs
# lintian, appstreamcli and desktop-file-validate), its files and metadata,
# and the program unpacked from it into a folder of the test's own, started
# on a private X server. Nothing is installed into the system.
source "$(dirname "$0")/../support/lib.sh"

"$SOURCE_DIR/package.sh" --out "$WORK/dist" >"$WORK/package.log" 2>&1 || {
  tail -n 30 "$WORK/package.log" >&2
  fail "package.sh failed"
}
deb=$(find "$WORK/dist" -name 'sailboat_*.deb' -print -quit)
[ -n "$deb" ] || fail "no package in $WORK/dist"

[ "$(dpkg-deb -f "$deb" Package)" = sailboat ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done

# Exactly these files, no more and no fewer.
expected=(
  ./usr/bin/sailboat
  "./usr/share/applications/$APP_ID.desktop"
  "./usr/share/metainfo/$APP_ID.metainfo.xml"
  ./usr/share/man/man1/sailboat.1.gz
  ./usr/share/doc/sailboat/changelog.gz
  ./usr/share/doc/sailboat/copyright
)
for size in 16 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png")
done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$(printf '%s\n' "${expected[@]}" | sort)" ] || fail "package holds: $files"

root="$WORK/root"
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/$APP_ID.desktop"
grep -qx "Icon=$APP_ID" "$desktop" || fail "desktop entry names another icon"
grep -qx "Exec=sailboat" "$desktop" || fail "desktop entry runs another command"
metainfo="$root/usr/share/metainfo/$APP_ID.metainfo.xml"
grep -q "<id>$APP_ID</id>" "$metainfo" || fail "metainfo has another id"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" || fail "metainfo launches another entry"
zcat "$root/usr/share/man/man1/sailboat.1.gz" | grep -q '^\.TH SAILBOAT 1' || fail "manual page"

# For start_app, from lib.sh.
# shellcheck disable=SC2034
SAILBOAT="$root/usr/bin/sailboat"
start_x
start_app
WIN=$(wait_window Form1)
# A task bar groups the window under the entry whose StartupWMClass matches
# the window's class.
class=$(grep '^StartupWMClass=' "$desktop" | cut -d= -f2)
xprop -id "$WIN" WM_CLASS | grep -q "\"$class\"\$" || fail "window class $(xprop -id "$WIN" WM_CLASS), entry says $class"
"$CLOSE_WINDOW" "$WIN"
expect_exit 0
echo "PASS: package"
