#!/usr/bin/env bash
# The Windows programs as Explorer and the taskbar see them: zub.exe of the
# GUI subsystem (no console window opens) with the icon group 102 in four
# sizes and a version resource naming the game; zubpack.exe of the console
# subsystem. Read with the cross tools, no Wine needed.
#
# usage: resources_test.sh ZUB_EXE ZUBPACK_EXE VERSION
set -u
zub=$1 zubpack=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
objdump=x86_64-w64-mingw32-objdump windres=x86_64-w64-mingw32-windres
for tool in "$objdump" "$windres"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

"$objdump" -p "$zub" | grep -q "Subsystem.*(Windows GUI)" || fail "zub.exe is not a program of the GUI subsystem"
"$objdump" -p "$zubpack" | grep -q "Subsystem.*(Windows CUI)" || fail "zubpack.exe is not a console program"

resources=$("$windres" -i "$zub" -O rc 2>&1) || fail "windres cannot read zub.exe: $resources"
icon=$(echo "$resources" | sed -n '/^102 14 \/\* RT_GROUP_ICON \*\//,/^END/p')
[ -n "$icon" ] || fail "zub.exe has no icon group 102"
echo "$icon" | grep -q "Has 4 elements" || fail "the icon group 102 does not hold four sizes: $icon"
for size in '\\020\\020' '\\040\\040' '\\060\\060' '\\000\\000'; do   # 16, 32, 48 and 256 pixels
    echo "$icon" | grep -q "\"$size\\\\000\\\\000\", 1, 32," || fail "the icon group lacks a 32-bit image of size $size"
done
echo "$resources" | grep -q "VERSIONINFO" || fail "zub.exe has no version resource"
echo "$resources" | grep -qF 'VALUE "FileDescription", "ZUB the ultimate scene game 0.1uc"' ||
    fail "the version resource does not name the game"
echo "$resources" | grep -qF "VALUE \"ProductVersion\", \"$version\"" || fail "the version resource does not say $version"
echo "PASS"
