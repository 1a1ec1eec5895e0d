#!/usr/bin/env bash
# The Windows programs as Explorer and the taskbar see them: zub.exe and
# vuvedemo.exe of the GUI subsystem (no console window opens), zubpack.exe
# of the console subsystem; each with the icon group 102 in four sizes and
# a version resource that names the program, the version people read
# (0.1uc), the numbers Windows sorts by (0.1.0.0) and the MIT licence. Read
# with the cross tools, no Wine needed.
#
# usage: resources_test.sh ZUB_EXE ZUBPACK_EXE VUVEDEMO_EXE VERSION VERSION_NUMBERS
set -u
zub=$1 zubpack=$2 vuvedemo=$3 version=$4 numbers=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
objdump=x86_64-w64-mingw32-objdump windres=x86_64-w64-mingw32-windres
for tool in "$objdump" "$windres"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

"$objdump" -p "$zub" | grep -q "Subsystem.*(Windows GUI)" || fail "zub.exe is not a program of the GUI subsystem"
"$objdump" -p "$vuvedemo" | grep -q "Subsystem.*(Windows GUI)" || fail "vuvedemo.exe is not a program of the GUI subsystem"
"$objdump" -p "$zubpack" | grep -q "Subsystem.*(Windows CUI)" || fail "zubpack.exe is not a console program"

# windres writes the numbers of the version as "0, 1, 0, 0".
commas=${numbers//./, }
while read -r program description; do
    name=$(basename "$program")
    resources=$("$windres" -i "$program" -O rc 2>&1) || fail "windres cannot read $name: $resources"
    icon=$(echo "$resources" | sed -n '/^102 14 \/\* RT_GROUP_ICON \*\//,/^END/p')
    [ -n "$icon" ] || fail "$name has no icon group 102"
    echo "$icon" | grep -q "Has 4 elements" || fail "the icon group 102 of $name does not hold four sizes: $icon"
    for size in '\\020\\020' '\\040\\040' '\\060\\060' '\\000\\000'; do   # 16, 32, 48 and 256 pixels
        echo "$icon" | grep -q "\"$size\\\\000\\\\000\", 1, 32," ||
            fail "the icon group of $name lacks a 32-bit image of size $size"
    done
    echo "$resources" | grep -q "VERSIONINFO" || fail "$name has no version resource"
    for value in "FileDescription\", \"$description" "ProductVersion\", \"$version" "FileVersion\", \"$version" \
                 "OriginalFilename\", \"$name" "LegalCopyright\", \"Copyright (c) 2026 the ZUB developers. MIT licence."; do
        echo "$resources" | grep -qF "VALUE \"$value\"" || fail "the version resource of $name lacks \"$value\""
    done
    echo "$resources" | grep -q "^ *FILEVERSION $commas\$" || fail "the file version of $name is not $numbers"
    echo "$resources" | grep -q "^ *PRODUCTVERSION $commas\$" || fail "the product version of $name is not $numbers"
done <<LIST
$zub ZUB the ultimate scene game $version
$zubpack zubpack, the category tool of ZUB
$vuvedemo VUVEVODIRO, the framework of ZUB, on its own
LIST
echo "PASS"
