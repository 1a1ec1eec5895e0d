#!/usr/bin/env bash
# The Windows installer under Wine, as a user meets it:
#  1. run silently (/S) it installs into Program Files: the programs, their
#     DLLs, the stock archives, the installed marker, the uninstaller, the
#     Start-menu entries and the uninstaller's entry among the installed
#     programs;
#  2. the Start menu's folder entry (zub.exe --open-user-folder) makes the
#     user's folder %APPDATA%\ZUB; the installed game starts until its
#     window shows, makes that folder with the stock archives, and ends on
#     Alt+F4;
#  3. the uninstaller, run silently, leaves no file of the program, no
#     Start-menu entry and no registry entry, and keeps the user's folder
#     with what the user put there.
# A display of its own when none is given; the Wine prefix is the test
# run's, and its wineserver is ended however the test ends.
#
# usage: installer_test.sh SETUP.EXE WINEPREFIX OUTPUT_FOLDER
set -u

setup=$1
export WINEPREFIX=$2
out=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "installer: $*"; }
# shellcheck source=../support/wine_helpers.sh
. "$(dirname "$0")/../support/wine_helpers.sh"

[ -f "$setup" ] || fail "no installer at $setup"
need_tools wine wineserver xwininfo xdotool Xvfb
wine_environment

user_name=$(id -un)
drive_c="$WINEPREFIX/drive_c"
program_dir="$drive_c/Program Files/ZUB"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ZUB"
user_dir="$drive_c/users/$user_name/AppData/Roaming/ZUB"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUB'

rm -rf "$out"
mkdir -p "$out"
begin_wine_test
note "display $DISPLAY, prefix $WINEPREFIX"

registry_has_entry() { wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1; }

# ---------------------------------------------------------------------------
note "1: silent install"
rm -rf "$program_dir" "$start_menu" "$user_dir"
wine "$setup" /S >"$out/setup.log" 2>&1 || fail "the installer failed (status $?): $(cat "$out/setup.log")"
# The installer may hand on to a process of its own: wait for all to end.
timeout 120 wineserver -w || fail "the installer's processes did not end"
for file in zub.exe zubpack.exe vuvedemo.exe SDL2.dll SDL2_mixer.dll SDL2_ttf.dll interface.zub \
            README.txt installed.txt uninstall.exe; do
    [ -f "$program_dir/$file" ] || fail "the installation has no $file"
done
ls "$program_dir"/*.zbk >/dev/null 2>&1 || fail "the installation has no category archive"
[ -f "$start_menu/ZUB.lnk" ] || fail "no Start-menu entry for the game"
[ -f "$start_menu/ZUB folder.lnk" ] || fail "no Start-menu entry for the user's folder"
registry_has_entry || fail "the uninstaller is not among the installed programs"
wine reg query "$uninstall_key" >"$out/uninstall-entry.txt" 2>&1
find "$program_dir" -type f | sort >"$out/installed-files.txt"
note "installed $(wc -l <"$out/installed-files.txt") files"

# ---------------------------------------------------------------------------
note "2: the installed game"
# The game makes the user's folder itself, for users other than the one
# who installed: the Start menu's "ZUB folder" entry and the game.
rm -rf "$user_dir"
wine "C:\\Program Files\\ZUB\\zub.exe" --open-user-folder >"$out/open-folder.log" 2>&1 ||
    fail "zub.exe --open-user-folder failed: $(cat "$out/open-folder.log")"
[ -d "$user_dir" ] || fail "zub.exe --open-user-folder did not make $user_dir"
# The folder's window ends with the prefix's server.
wineserver -k
rm -rf "$user_dir"
(cd "$work" && exec wine "C:\\Program Files\\ZUB\\zub.exe" >"$out/zub.log" 2>&1) &
zub_pid=$!
watched_pid=$zub_pid
wait_for 120 "the installed game's window" window_of "$title"
note "window $wid"
# The window comes first; the folder, with the stock archives copied in,
# right after it.
wait_for 30 "the user's folder $user_dir with the stock archives" test -f "$user_dir/interface.zub"
xdotool windowfocus "$wid" 2>/dev/null
xdotool key --window "$wid" alt+F4 2>/dev/null  # without a window manager it warns of the focus
wait_end "the game did not end on Alt+F4"
[ "$status" -eq 0 ] || fail "the game ended with status $status on Alt+F4: $(cat "$out/zub.log")"
# What a player leaves there: a table and a category of their own.
echo "a table" >"$user_dir/mine.zbh"
echo "a category" >"$user_dir/mine.zbk"

# ---------------------------------------------------------------------------
note "3: silent uninstall"
wine "C:\\Program Files\\ZUB\\uninstall.exe" /S >"$out/uninstall.log" 2>&1 ||
    fail "the uninstaller failed: $(cat "$out/uninstall.log")"
# It runs on from a copy of itself in the temporary folder.
timeout 120 wineserver -w || fail "the uninstaller's processes did not end"
if [ -e "$program_dir" ]; then
    find "$program_dir" >"$out/left.txt"
    fail "the uninstaller left $(wc -l <"$out/left.txt") paths in Program Files: $(head -n 5 "$out/left.txt")"
fi
[ -e "$start_menu" ] && fail "the uninstaller left the Start-menu folder"
registry_has_entry && fail "the uninstaller left its entry among the installed programs"
[ -f "$user_dir/mine.zbh" ] && [ -f "$user_dir/mine.zbk" ] || fail "the uninstaller touched the user's folder"
note "passed"
