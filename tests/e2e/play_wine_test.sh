#!/usr/bin/env bash
# End-to-end test of the Windows game, zub.exe, under Wine in an X display,
# played with xdotool as the Linux game is (play_test.sh):
#  1. in a folder without interface.zub it shows the system's message box
#     "Fatal error" and, once that is answered, ends with status 1;
#  2. in a folder named outside ASCII ("Zoë") with a category made for the
#     test, also named outside ASCII ("Ärger.zbk"), a game of ten questions
#     is played right, a name typed, and the high-score file written is read
#     by the rule of the game's rank file;
#  3. a second game in the same folder replaces that file with the table of
#     both names;
#  4. F11's frames-per-second line is drawn (a face is found in a fresh
#     prefix); Alt+F4, and 5. the end of the session (log-off or shut-down, as
#     wineboot --end-session sends it) end the game as Quit does, status 0;
#  6. installed (the installer's installed.txt beside it), the game plays in
#     %APPDATA%\ZUB, made on its first start with the stock archives of its
#     own folder copied in; --open-user-folder shows that folder and ends.
# The portable game plays in its own folder: each case copies zub.exe and
# its DLLs into the case's folder. A picture of every screen goes to the
# output folder.
#
# usage: play_wine_test.sh ZUB_EXE DLL_FOLDER INTERFACE_ZUB HOST_ZUBPACK OUTPUT_FOLDER
#                          SCREEN_PLACES_EXE GAME_RULES_EXE
# WINEPREFIX names the test run's prefix; every Wine process this test
# starts ends with it (wineserver -k), however the test ends.
set -u

zub_exe=$1
dlls=$2
interface=$3
zubpack=$4
out=$5
screen_places_exe=$6
game_rules_exe=$7
skip=77

fail() {
    echo "FAIL: $*" >&2
    keep_last_picture "$out/failure.png"
    exit 1
}
note() { echo "e2e-wine: $*"; }
# shellcheck source=../support/wine_helpers.sh
. "$(dirname "$0")/../support/wine_helpers.sh"

[ -f "$zub_exe" ] || fail "no zub.exe at $zub_exe"
[ -x "$zubpack" ] || fail "no zubpack of the build machine at $zubpack"
[ -f "$screen_places_exe" ] || fail "no screen_places.exe at $screen_places_exe"
[ -f "$game_rules_exe" ] || fail "no game_rules.exe at $game_rules_exe"
[ -f "$interface" ] || { echo "SKIP: no stock interface archive at $interface"; exit $skip; }
need_tools wine wineserver winepath xdotool xwininfo import Xvfb cmp
wine_environment

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
zub_pid=""
trap end_wine_test EXIT
start_display
note "display $DISPLAY, prefix $WINEPREFIX"

shot() { timeout 30 import -window root "$out/$1.png" 2>/dev/null || note "no picture $1"; }

# A copy of the portable game in FOLDER.
install_game() {
    mkdir -p "$1"
    cp "$zub_exe" "$dlls"/*.dll "$1/"
}

# start_game FOLDER NAME: zub.exe of FOLDER under Wine; its output in OUT/NAME.*
start_game() {
    deal_from "$1/Ärger.zbk"
    wine "$1/zub.exe" >"$out/$2.stdout" 2>"$out/$2.stderr" &
    zub_pid=$!
    watched_pid=$zub_pid
}
# ended WHAT: the game's end, waited for; its status in status.
ended() {
    watched_pid=""
    wait_end "$1"
}

# The screens, as the Linux tests know them: the backgrounds out of the
# interface archive, the places from the game's layout as screen_places.exe
# prints them (with the line ends of Windows).
windows_screen_places() { wine "$screen_places_exe" 2>/dev/null | tr -d '\r'; }
load_screens "$zubpack" windows_screen_places "$interface"
[ -n "${prompt_box:-}" ] || fail "screen_places.exe printed no places"

# The game's rules as game_rules.exe tells them, run in a folder of its own
# beside the DLLs, as the game is. The files it reads are copied there under
# names in ASCII first (the test's own are outside it).
mkdir "$work/rules"
cp "$game_rules_exe" "$dlls"/*.dll "$work/rules/"
windows_game_rules() {
    local command=$1 file i=0
    shift
    local names=()
    for file in "$@"; do
        i=$((i + 1))
        rm -f "$work/rules/input-$i.${file##*.}"
        [ -e "$file" ] && cp "$file" "$work/rules/input-$i.${file##*.}"
        names+=("input-$i.${file##*.}")
    done
    (cd "$work/rules" && wine ./game_rules.exe "$command" "${names[@]}") | tr -d '\r'
    return "${PIPESTATUS[0]}"
}
use_game_rules windows_game_rules

# play_game FOLDER NAME: a game of the only category, all ten answered right
# at once, NAME typed, the table shown, the game left through Quit.
play_game() {
    wait_for 120 "the game window" window_of "$title"
    timeout 30 xdotool windowfocus --sync "$wid" 2>/dev/null || true
    enter_menu
    shot "$2-1-menu"
    # The category choice and back, then a new game.
    press Down Return Return Up Return
    answer_ten_right
    local letter
    for letter in $(echo "$2" | fold -w1); do press "${letter,,}"; done
    press Return
    wait_for 30 "$2 in ${rank_file##*/}" has_entry "$2"
    shot "$2-2-high-scores"
    press Escape Down Down Down Return
    ended "the game did not end through the quit entry"
    [ "$status" -eq 0 ] || fail "status $status after quitting, 0 expected: $(cat "$out/$2.stderr")"
}
has_entry() { [ -f "$rank_file" ] && rank_entries "$rank_file" 2>/dev/null | grep -q "^$1"$'\t'; }

# ---------------------------------------------------------------------------
note "1: a folder without interface.zub"
install_game "$work/empty"
start_game "$work/empty" empty
wait_for 120 "the system's message box" window_of "Fatal error"
shot 01-fatal-error
timeout 30 xdotool windowfocus --sync "$wid" 2>/dev/null || true
press Return
ended "the game did not end after its fatal message box"
[ "$status" -eq 1 ] || fail "status $status after the fatal error, 1 expected"
grep -qF '!!![DEMOLIB] VD_OpenLib: Could not open interface.zub!' "$out/empty.stderr" ||
    fail "standard error lacks the archive message: $(cat "$out/empty.stderr")"

# ---------------------------------------------------------------------------
note "2: a game in Zoë with the category Ärger.zbk"
folder="$work/Zoë"
install_game "$folder"
cp "$interface" "$folder/"
"$zubpack" new "$work/category" "Wine Quiz" >/dev/null || fail "zubpack new failed"
for k in $(seq 12); do echo "Which answer is right/in question $k?|4|Right $k|Wrong $k|Other $k|None $k|0|"; done \
    >"$work/category/question.txt"
"$zubpack" create "$folder/Ärger.zbk" "$work/category" >"$out/create.txt" 2>&1 ||
    fail "the test's category does not pack: $(cat "$out/create.txt")"
rank_file="$folder/Ärger.zbh"

start_game "$folder" WINE
play_game "$folder" WINE
cp "$rank_file" "$out/first.zbh"
found=""
while read -r name score; do
    note "entry: $name $score"
    [ "$name" = WINE ] && found=$score
done < <(rank_entries "$rank_file")
# A game of right answers scores more than the lowest entry of a new table
# and at most the points of every answer given at once.
[ -n "$found" ] && [ "$found" -gt "$lowest_default_score" ] && [ "$found" -le $((questions_per_game * most_points)) ] ||
    fail "WINE has score '$found'"

# ---------------------------------------------------------------------------
note "3: a second game in the same folder replaces the table"
start_game "$folder" AGAIN
play_game "$folder" AGAIN
cmp -s "$rank_file" "$out/first.zbh" && fail "the second game left the high-score file as it was"
entries=$(rank_entries "$rank_file")
echo "$entries" | grep -q "^WINE"$'\t'"$found\$" || fail "WINE $found is gone from the table: $entries"
echo "$entries" | grep -q "^AGAIN"$'\t' || fail "AGAIN is not in the table: $entries"
[ "$(echo "$entries" | wc -l)" -eq "$rank_count" ] || fail "the table does not hold $rank_count entries: $entries"
[ ! -e "$rank_file.tmp" ] || fail "the temporary file of the table was left behind"

# ---------------------------------------------------------------------------
note "4: the frames-per-second line, and Alt+F4"
start_game "$folder" close
wait_for 120 "the game window" window_of "$title"
timeout 30 xdotool windowfocus --sync "$wid" 2>/dev/null || true
enter_menu
# F11 puts the line over the menu at the top left, lettered with a face the
# system has (in a fresh prefix one its registry lists).
overlay_box="96x16+0+0"
press F11
wait_screen "the frames-per-second line over the menu" drawn_over main.jpg "$overlay_box"
shot 04-frames-per-second
grep -q "overlay font" "$out/close.stderr" && fail "the overlay found no font: $(cat "$out/close.stderr")"
press alt+F4
ended "the game did not end on Alt+F4"
[ "$status" -eq 0 ] || fail "status $status after Alt+F4, 0 expected"

# ---------------------------------------------------------------------------
note "5: the end of the session"
start_game "$folder" session
wait_for 120 "the game window" window_of "$title"
timeout 30 xdotool windowfocus --sync "$wid" 2>/dev/null || true
enter_menu
timeout 60 wine wineboot --end-session >/dev/null 2>&1
ended "the game did not end with the session"
[ "$status" -eq 0 ] || fail "status $status at the end of the session, 0 expected"
# ---------------------------------------------------------------------------
note "6: installed"
program="$work/Program Files/ZUB"
install_game "$program"
cp "$interface" "$folder/Ärger.zbk" "$program/"
echo "installed" >"$program/installed.txt"
user_folder=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\ZUB" 2>/dev/null)
[ -n "$user_folder" ] || fail "Wine names no %APPDATA%"
rm -rf "$user_folder"
start_game "$program" installed
wait_for 120 "the installed game's window" window_of "$title"
copied() { [ -f "$user_folder/interface.zub" ] && [ -f "$user_folder/Ärger.zbk" ] && [ -f "$user_folder/.stock-archives" ]; }
wait_for 60 "the stock archives in the user's folder $user_folder" copied
cmp -s "$user_folder/Ärger.zbk" "$program/Ärger.zbk" || fail "the copy of Ärger.zbk differs from the stock one"
timeout 30 xdotool windowfocus --sync "$wid" 2>/dev/null || true
press alt+F4
ended "the installed game did not end on Alt+F4"
[ "$status" -eq 0 ] || fail "status $status of the installed game, 0 expected"
[ ! -e "$program/Ärger.zbh" ] || fail "the installed game wrote into its program folder"
rm -rf "$user_folder"
wine "$program/zub.exe" --open-user-folder >"$out/open.stdout" 2>"$out/open.stderr"
[ $? -eq 0 ] || fail "zub.exe --open-user-folder did not succeed: $(cat "$out/open.stderr")"
[ -d "$user_folder" ] || fail "zub.exe --open-user-folder made no folder"
[ ! -e "$user_folder/interface.zub" ] || fail "zub.exe --open-user-folder started the game"

note "WINE scored $found; pictures in $out"
echo "PASS"
