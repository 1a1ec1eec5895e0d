#!/usr/bin/env bash
# The Windows installer under Wine, as a user meets it:
#  1. run silently (/S) it installs into Program Files: the programs, their
#     DLLs, the stock archives, the licences, the installed marker, the
#     uninstaller, the Start-menu entries (no desktop shortcut) and the
#     uninstaller's entry among the installed programs, with the version
#     people read;
#  2. the Start menu's folder entry (zub.exe --open-user-folder) makes the
#     user's folder %APPDATA%\ZUB; the installed game starts until its
#     window shows, makes that folder with the stock archives, and ends on
#     Alt+F4;
#  2b. the Start menu's "ZUB category tools": a Command Prompt (cmd.exe /k
#     the batch file beside the programs) whose batch file makes and enters
#     the user's own folder, puts zubpack on the PATH and says what to type;
#  3. the uninstaller, run silently, leaves no file of the program, no
#     Start-menu entry and no registry entry, and keeps the user's folder
#     with what the user put there;
#  4. /DESKTOP adds the desktop shortcut to a silent install;
#  5. the installer as a user clicks through it, Enter on each page:
#     welcome, licence, components, folder, the work, and the finish page,
#     whose "Run ZUB" starts the game through the desktop's shell
#     (explorer.exe), not from the elevated installer itself;
#  6. the uninstaller as a user clicks through it: its last page, after
#     its work, says what it kept.
# A display of its own when none is given; the Wine prefix is the test
# run's, and its wineserver is ended however the test ends.
#
# usage: installer_test.sh SETUP.EXE WINEPREFIX OUTPUT_FOLDER VERSION
set -u

setup=$1
export WINEPREFIX=$2
out=$3
version=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "installer: $*"; }
# shellcheck source=../support/wine_helpers.sh
. "$(dirname "$0")/../support/wine_helpers.sh"

[ -f "$setup" ] || fail "no installer at $setup"
need_tools wine wineserver xwininfo xdotool Xvfb import compare strings
wine_environment

user_name=$(id -un)
drive_c="$WINEPREFIX/drive_c"
program_dir="$drive_c/Program Files/ZUB"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ZUB"
desktop_link="$drive_c/users/Public/Desktop/ZUB.lnk"
user_dir="$drive_c/users/$user_name/AppData/Roaming/ZUB"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUB'

rm -rf "$out"
mkdir -p "$out"
begin_wine_test
# The prefix is the run's: the user's folder this test fills (the stock
# archives among them) goes with the test, for the suites that look there.
trap 'rm -rf "$user_dir"; end_wine_test' EXIT
note "display $DISPLAY, prefix $WINEPREFIX"

registry_has_entry() { wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1; }

# ---------------------------------------------------------------------------
note "1: silent install"
rm -rf "$program_dir" "$start_menu" "$user_dir"
wine "$setup" /S >"$out/setup.log" 2>&1 || fail "the installer failed (status $?): $(cat "$out/setup.log")"
# The installer may hand on to a process of its own: wait for all to end.
timeout 120 wineserver -w || fail "the installer's processes did not end"
for file in zub.exe zubpack.exe vuvedemo.exe SDL2.dll SDL2_mixer.dll SDL2_ttf.dll interface.zub \
            README.txt installed.txt uninstall.exe LICENSE.txt category-tools.cmd licences/README.txt \
            licences/libxmp.txt licences/LGPL-2.1.txt; do
    [ -f "$program_dir/$file" ] || fail "the installation has no $file"
done
ls "$program_dir"/*.zbk >/dev/null 2>&1 || fail "the installation has no category archive"
[ -f "$start_menu/ZUB.lnk" ] || fail "no Start-menu entry for the game"
[ -f "$start_menu/ZUB folder.lnk" ] || fail "no Start-menu entry for the user's folder"
[ -f "$start_menu/ZUB category tools.lnk" ] || fail "no Start-menu entry for the category tools"
[ -e "$desktop_link" ] && fail "a silent install without /DESKTOP made a desktop shortcut"
registry_has_entry || fail "the uninstaller is not among the installed programs"
wine reg query "$uninstall_key" >"$out/uninstall-entry.txt" 2>&1
grep -q "DisplayVersion.*REG_SZ.*$version" "$out/uninstall-entry.txt" ||
    fail "the installed programs do not list version $version: $(cat "$out/uninstall-entry.txt")"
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

# ---------------------------------------------------------------------------
note "2b: the category tools"
# The shortcut: a Command Prompt that stays (/k) running the batch file.
# Its strings, UTF-16, each of the last ones after its length, which
# strings may read as a character of its own.
tools_link=$(strings -el "$start_menu/ZUB category tools.lnk")
echo "$tools_link" >"$out/tools-link.txt"
grep -qx 'cmd.exe' <<<"$tools_link" || fail "the tools entry does not start cmd.exe: $tools_link"
grep -q '^.\?/k "C:\\Program Files\\ZUB\\category-tools.cmd"$' <<<"$tools_link" ||
    fail "the tools entry does not keep a prompt open on the batch file: $tools_link"
grep -q '^.\?C:\\Program Files\\ZUB$' <<<"$tools_link" || fail "the tools entry's working folder is not the program's"
# As a user who never played: the folder is made and entered, zubpack is
# found on the PATH there, and its category lands in the user's folder.
rm -rf "$user_dir"
wine cmd /c "C:\Program Files\ZUB\category-tools.cmd" zubpack new planets Planets >"$out/tools-run.log" 2>&1 ||
    fail "zubpack new through the category tools failed: $(cat "$out/tools-run.log")"
[ -f "$user_dir/planets/question.txt" ] || fail "the category tools did not work in $user_dir: $(cat "$out/tools-run.log")"
# The prompt itself, as the Start menu opens it: the line saying what to
# type, then the prompt in the user's folder, where "exit" ends it.
echo exit | wine cmd /k "C:\Program Files\ZUB\category-tools.cmd" >"$out/tools-prompt.log" 2>&1
grep -q 'Type "zubpack help"' "$out/tools-prompt.log" || fail "the category tools say nothing of what to type: $(cat "$out/tools-prompt.log")"
grep -qF "C:\\users\\$user_name\\AppData\\Roaming\\ZUB>" "$out/tools-prompt.log" ||
    fail "the category tools' prompt is not in the user's folder: $(cat "$out/tools-prompt.log")"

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

uninstall_silently() {
    wine "C:\\Program Files\\ZUB\\uninstall.exe" /S >"$out/uninstall-$1.log" 2>&1 ||
        fail "the uninstaller failed: $(cat "$out/uninstall-$1.log")"
    timeout 120 wineserver -w || fail "the uninstaller's processes did not end"
    [ -e "$program_dir" ] && fail "the uninstaller left Program Files\\ZUB"
    [ -e "$desktop_link" ] && fail "the uninstaller left the desktop shortcut"
    return 0
}

# ---------------------------------------------------------------------------
note "4: a silent install with /DESKTOP"
wine "$setup" /S /DESKTOP >"$out/setup-desktop.log" 2>&1 || fail "the installer failed with /DESKTOP"
timeout 120 wineserver -w || fail "the installer's processes did not end"
[ -f "$desktop_link" ] || fail "/DESKTOP made no desktop shortcut"
[ -f "$start_menu/ZUB.lnk" ] || fail "/DESKTOP left out the Start-menu entries"
uninstall_silently desktop

# ---------------------------------------------------------------------------
note "5: the installer's pages"
game_ended() { ! pgrep -f 'Program Files.ZUB.zub[.]exe' >/dev/null; }
rm -rf "$user_dir"
setup_title="ZUB the ultimate scene game $version Setup"
# Wine's trace of the processes made says who started the game.
WINEDEBUG=+process wine "$setup" >"$out/setup-pages.log" 2>&1 &
watched_pid=$!
wait_for 120 "the installer's window" window_of "$setup_title"
setup_wid=$wid
# Drawn whole: two pictures in a row alike.
page_settled() {
    timeout 30 import -window "$setup_wid" "$work/settled.png" 2>/dev/null &&
        cmp -s "$work/settled.png" "$work/previous.png" || { cp "$work/settled.png" "$work/previous.png" 2>/dev/null; false; }
}
wait_for 60 "the welcome page to be drawn" page_settled
focus "$setup_wid"
window_shot "$setup_wid" "$work/welcome.png" || fail "no picture of the welcome page"
# The difference of two whole pictures, 0 to 1.
pictures_differ_by() { compare -metric MAE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
page_drawn_over() {
    timeout 30 import -window "$setup_wid" "$work/page.png" 2>/dev/null &&
        cp "$work/page.png" "$out/last-page.png" &&
        above "$(pictures_differ_by "$work/page.png" "$work/before.png")" 0.01
}
like_welcome() {
    timeout 30 import -window "$setup_wid" "$work/page.png" 2>/dev/null &&
        below "$(pictures_differ_by "$work/page.png" "$work/welcome.png")" 0.1
}
# Enter takes each page's default button: Next, I Agree, Next, Install.
for page in welcome licence components folder; do
    window_shot "$setup_wid" "$work/before.png" || fail "no picture of the $page page"
    [ "$page" = licence ] && cp "$work/before.png" "$out/licence-page.png"
    xdotool key --window "$setup_wid" Return 2>/dev/null
    [ "$page" = folder ] && break
    wait_for 60 "the page after the $page page" page_drawn_over
    wait_for 60 "the page after the $page page to be drawn" page_settled
done
# The work, then the finish page, laid out as the welcome page is.
wait_for 120 "the installation's files" test -f "$program_dir/uninstall.exe"
wait_for 120 "the finish page" like_welcome
[ -f "$start_menu/ZUB category tools.lnk" ] || fail "the components chosen by default made no Start-menu entries"
[ -e "$desktop_link" ] && fail "the desktop shortcut, off by default, was made"
# Finish, with "Run ZUB" ticked.
xdotool key --window "$setup_wid" Return 2>/dev/null
watched_pid=""
wait_for 120 "the game's window, started by the finish page" window_of "$title"
explorer=$(grep -a 'CreateProcessInternalW.*cmdline.*explorer\.exe.*ZUB\\\\zub\.exe' "$out/setup-pages.log" | head -n 1)
[ -n "$explorer" ] || fail "the finish page did not hand the game to the desktop's shell (explorer.exe); see setup-pages.log"
started_by=$(grep -a 'CreateProcessInternalW.*cmdline L"\\"C:\\\\Program Files\\\\ZUB\\\\zub\.exe' "$out/setup-pages.log" | head -n 1)
[ -n "$started_by" ] || fail "no trace of the game's start in setup-pages.log"
[ "${started_by%%:*}" != "${explorer%%:*}" ] || fail "the installer started the game itself: $started_by"
# Its window once it has made the player's folder (SDL makes its window
# again at the start); Alt+F4 ends it, on the start screen with the Enter
# that screen waits for.
wait_for 30 "the user's folder $user_dir with the stock archives" test -f "$user_dir/interface.zub"
wait_for 30 "the game's window" window_of "$title"
xdotool windowfocus "$wid" 2>/dev/null
xdotool key --window "$wid" alt+F4 2>/dev/null
xdotool key --window "$wid" Return 2>/dev/null
wait_for 60 "the game to end on Alt+F4 and Enter" game_ended
timeout 120 wineserver -w || fail "the installer's processes did not end: $(ps -eo pid,args | grep -i '[.]exe')"

# ---------------------------------------------------------------------------
note "6: the uninstaller's pages"
# Its title is the installer's with " Uninstall" in place of " Setup".
uninstall_title="ZUB the ultimate scene game $version Uninstall"
windows_titled() { timeout 30 xwininfo -root -tree 2>/dev/null | grep -cF "\"$uninstall_title"; }
uninstaller_window() {
    setup_wid=$(timeout 30 xwininfo -root -tree 2>/dev/null | grep -F "\"$uninstall_title" | awk '{print $1}' | head -n 1)
    [ -n "$setup_wid" ]
}
wine "C:\\Program Files\\ZUB\\uninstall.exe" >"$out/uninstall-pages.log" 2>&1 &
wait_for 120 "the uninstaller's window" uninstaller_window
rm -f "$work/previous.png"
wait_for 60 "the uninstaller's first page to be drawn" page_settled
focus "$setup_wid"
window_shot "$setup_wid" "$work/before.png" || fail "no picture of the uninstaller's first page"
# Uninstall, then the work, then the last page, laid out as the welcome page.
xdotool key --window "$setup_wid" Return 2>/dev/null
wait_for 120 "the uninstaller's last page" like_welcome
# That page comes after the work, and says its word alone: no box of its
# own over a page still at work.
[ -e "$program_dir" ] && fail "the uninstaller's last page came before its work was done"
[ "$(windows_titled)" -le 1 ] || fail "the uninstaller shows a window beside its last page"
cp "$work/page.png" "$out/uninstall-last-page.png"
xdotool key --window "$setup_wid" Return 2>/dev/null
timeout 120 wineserver -w || fail "the uninstaller's processes did not end"
[ -e "$start_menu" ] && fail "the uninstaller left the Start-menu folder"
registry_has_entry && fail "the uninstaller left its entry among the installed programs"
note "passed"
