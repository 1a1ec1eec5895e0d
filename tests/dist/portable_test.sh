#!/usr/bin/env bash
# The portable zip, unpacked as a user unpacks it:
#  1. it holds one folder with the programs, the stock archives, the
#     read-me and the licences, and no installed marker;
#  1b. the licences: ZUB's own (MIT), and for every library of the build
#     that travels its copyright file, every licence text that names (no
#     path of the build machine left in them), all with CRLF line ends, and
#     a README naming each with its source; the LGPL libraries' Debian
#     source packages are in the source zip beside the zip;
#  2. every DLL a program or DLL of it loads is in the folder or is one of
#     Windows' own (the tests elsewhere find the DLLs through WINEPATH,
#     which a user's machine does not have);
#  3. zubpack.exe runs from the folder, and zub.exe started from another
#     folder finds its archives beside itself: its window shows, and it ends
#     on Alt+F4.
# A display of its own when none is given; the Wine prefix is the test
# run's, and its wineserver is ended however the test ends.
#
# usage: portable_test.sh ZIP WINEPREFIX OBJDUMP LIBRARIES_LIST SOURCES_ZIP
set -u

zip=$1
export WINEPREFIX=$2
objdump=$3
libraries=$4
sources_zip=$5

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "portable: $*"; }
# shellcheck source=../support/wine_helpers.sh
. "$(dirname "$0")/../support/wine_helpers.sh"

[ -f "$zip" ] || fail "no zip at $zip"
need_tools wine wineserver unzip xwininfo xdotool Xvfb
wine_environment
# A user's machine finds the DLLs beside the programs only.
unset WINEPATH

begin_wine_test

# ---------------------------------------------------------------------------
note "1: what the zip holds"
unzip -q "$zip" -d "$work/unpacked" || fail "unzip failed"
folders=("$work/unpacked"/*)
[ ${#folders[@]} -eq 1 ] && [ -d "${folders[0]}" ] || fail "the zip does not hold exactly one folder"
game=${folders[0]}
[ "$(basename "$game")" = "$(basename "$zip" .zip)" ] || fail "the zip's folder is named $(basename "$game")"
for file in zub.exe zubpack.exe vuvedemo.exe interface.zub README.txt COPYRIGHT.txt; do
    [ -f "$game/$file" ] || fail "the zip has no $file"
done
ls "$game"/*.zbk >/dev/null 2>&1 || fail "the zip has no category archive"
ls "$game"/licences/*.txt >/dev/null 2>&1 || fail "the zip has no licences"
[ -e "$game/installed.txt" ] && fail "the zip holds the installed marker"

# ---------------------------------------------------------------------------
note "1b: the licences"
licences="$game/licences"
grep -q "^MIT License" "$game/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
grep -q "MIT" "$game/COPYRIGHT.txt" || fail "COPYRIGHT.txt does not name the MIT licence"
grep -qi "not yet declared" "$game/COPYRIGHT.txt" && fail "COPYRIGHT.txt still says no licence is declared"
for text in "$game"/*.txt "$licences"/*.txt; do
    # Every line ends in CR LF: no LF without its CR.
    grep -q $'[^\r]$\|^$' "$text" && fail "$(basename "$text") has lines without CRLF"
    grep -q "/usr/share/common-licenses" "$text" && fail "$(basename "$text") names a file of the build machine"
done
[ -f "$licences/README.txt" ] || fail "licences has no README.txt"
# Each library that travels (GoogleTest builds only the tests), with its
# terms present and its source named.
while read -r library _; do
    [ "$library" = googletest ] && continue
    [ -s "$licences/$library.txt" ] || fail "no licence of $library"
    entry=$(tr -d '\r' <"$licences/README.txt" | sed -n "/^$library\$/,/^\$/p")
    [ -n "$entry" ] || fail "licences\\README.txt does not name $library"
    echo "$entry" | grep -q "^  licence:  ." || fail "licences\\README.txt gives no licence for $library"
    echo "$entry" | grep -q "^  source:   Debian source package .*, version ." ||
        fail "licences\\README.txt does not say where the source of $library is"
    for term in $(echo "$entry" | sed -n 's/^  terms:    //p' | tr -d ','); do
        [ -s "$licences/$term" ] || fail "$library's terms name $term, which is not in licences"
    done
done < <(grep -v -e '^#' -e '^[[:space:]]*$' "$libraries")
# libxmp, SDL2 and SDL2_mixer are under the LGPL (in part): its text and
# their source travel, and the README says where that is.
for text in LGPL-2.1.txt GPL-2.txt GPL-3.txt; do
    [ -s "$licences/$text" ] || fail "licences has no $text"
done
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$licences/LGPL-2.1.txt" || fail "LGPL-2.1.txt is not the LGPL"
[ -f "$sources_zip" ] || fail "no source zip beside the zip: $sources_zip"
unzip -q "$sources_zip" -d "$work/sources" || fail "the source zip does not unpack"
for library in libxmp sdl2 sdl2-mixer; do
    tr -d '\r' <"$licences/README.txt" | sed -n "/^$library\$/,/^\$/p" | grep -qF "in $(basename "$sources_zip")" ||
        fail "licences\\README.txt does not point to $(basename "$sources_zip") for $library"
done
for package in libxmp libsdl2 libsdl2-mixer; do
    ls "$work/sources"/*/"${package}"_*/"${package}"_*.dsc >/dev/null 2>&1 ||
        fail "the source zip holds no Debian source package of $package"
    ls "$work/sources"/*/"${package}"_*/"${package}"_*.orig.tar.* >/dev/null 2>&1 ||
        fail "the source zip holds no upstream source of $package"
done

# ---------------------------------------------------------------------------
note "2: every DLL they load is there or Windows' own"
system32="$WINEPREFIX/drive_c/windows/system32"
[ -d "$system32" ] || fail "the prefix has no system32"
lower() { tr '[:upper:]' '[:lower:]'; }
ls "$game" | lower >"$work/here"
ls "$system32" | lower >"$work/system"
for binary in "$game"/*.exe "$game"/*.dll; do
    "$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | lower | while read -r dll; do
        grep -qxF "$dll" "$work/here" || grep -qxF "$dll" "$work/system" ||
            fail "$(basename "$binary") loads $dll, which is neither in the folder nor Windows' own"
    done || exit 1
done

# ---------------------------------------------------------------------------
note "3: the programs run from the folder"
wine "$game/zubpack.exe" list "$game/interface.zub" >"$work/list.txt" 2>&1 ||
    fail "zubpack.exe from the folder failed: $(cat "$work/list.txt")"
grep -q "font.jpg" "$work/list.txt" || fail "zubpack.exe list did not list interface.zub: $(cat "$work/list.txt")"

mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && exec wine "$game/zub.exe" >"$work/zub.log" 2>&1) &
zub_pid=$!
watched_pid=$zub_pid
wait_for 120 "the game's window" window_of "$title"
xdotool windowfocus "$wid" 2>/dev/null
xdotool key --window "$wid" alt+F4 2>/dev/null  # without a window manager it warns of the focus
wait_end "the game did not end on Alt+F4"
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/zub.log")"
ls "$work/elsewhere" | grep -q . && fail "the game wrote into the folder it was started from: $(ls "$work/elsewhere")"
note "passed"
