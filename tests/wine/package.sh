#!/usr/bin/env bash
# The zip holds a folder that runs by itself: a windowed, stripped
# sailboat.exe with the icon and a version, every DLL that a program file in
# it imports either beside it or one of Windows' own, the platform and style
# plugins, qt.conf and the licence texts.
source "$(dirname "$0")/lib.sh"
[ -f "$ZIP" ] || fail "no zip at $ZIP: run ./windows.sh first"
rm -rf "$WORK/app"
mkdir -p "$WORK/app"
unzip -q "$ZIP" -d "$WORK/app"
folder=$(dirname "$(find "$WORK/app" -name sailboat.exe | head -1)")
[ "$(basename "$folder")" = "$(basename "$ZIP" .zip)" ] || fail "the zip's folder is $(basename "$folder")"
exe="$folder/sailboat.exe"
for file in qt.conf platforms/qwindows.dll styles/qwindowsvistastyle.dll licenses/sailboat.txt \
  licenses/qt/LGPL-3.0-only.txt licenses/mingw-w64/gcc-runtime.txt licenses/mingw-w64/winpthreads.txt; do
  [ -f "$folder/$file" ] || fail "no $file in the zip"
done

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "sailboat.exe is not a windowed program"
resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null) || fail "no resources in sailboat.exe"
icons=$(grep -c 'RT_ICON \*/' <<<"$resources" || true)
[ "$icons" = 6 ] || fail "sailboat.exe has $icons icon sizes, expected 6"
grep -q 'VALUE "FileVersion", "[0-9]' <<<"$resources" || fail "sailboat.exe has no version"
grep -q 'VALUE "ProductName", "sailboat"' <<<"$resources" || fail "sailboat.exe names no product"

system32="$WINE_TEMPLATE/drive_c/windows/system32"
[ -d "$system32" ] || fail "no Windows folder to check imports against"
while IFS= read -r file; do
  sections=$(x86_64-w64-mingw32-objdump -h "$file")
  ! grep -q '\.debug' <<<"$sections" || fail "$(basename "$file") is not stripped"
  while IFS= read -r dll; do
    [ -f "$folder/$dll" ] && continue
    # API sets are names that Windows itself resolves, not files.
    case "${dll,,}" in api-ms-win-* | ext-ms-win-*) continue ;; esac
    [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" | head -1)" ] ||
      fail "$(basename "$file") needs $dll, which is neither in the zip nor Windows' own"
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$folder" -name '*.exe' -o -name '*.dll')
echo "$(find "$folder" -type f | wc -l) files, $(du -sk "$folder" | cut -f1) KiB unpacked, $(($(stat -c %s "$ZIP") / 1024)) KiB zipped"
echo "PASS: wine.package"
