#!/usr/bin/env bash
# End-to-end test of the game binary in an X display:
#  1. started in an empty folder it ends with status 1 and the archive error
#     on standard error, after its fatal message box has been answered;
#  2. with the stock content it is started, a category is chosen, a game of
#     ten questions is played right, a name is typed, the game is left
#     through the menu, and the name is found with its score in the
#     category's high-score file.
# A screenshot of every screen goes to the output folder, each taken once
# the screen shows.
#
# usage: play_test.sh ZUB PLAY_FOLDER OUTPUT_FOLDER ZUBPACK SCREEN_PLACES GAME_RULES
set -u

zub=$1
play=$2
out=$3
zubpack=$4
screen_places=$5
game_rules=$6

fail() {
    echo "FAIL: $*" >&2
    keep_last_picture "$out/failure.png"
    for log in "$out"/*.stderr; do [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }; done
    exit 1
}
note() { echo "e2e: $*"; }
here=$(dirname "$0")
# shellcheck source=../support/x_helpers.sh
. "$here/../support/x_helpers.sh"
# shellcheck source=../support/play_helpers.sh
. "$here/../support/play_helpers.sh"

[ -x "$zub" ] || fail "no game binary at $zub"
[ -x "$zubpack" ] || fail "no zubpack at $zubpack"
need_stock_content "$play"
need_tools xdotool xwininfo import compare identify Xvfb

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=""
zub_pid=""
cleanup() {
    end_process "$zub_pid"
    end_process "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

start_display
note "display $DISPLAY"

keep() { cp "$work/shot.png" "$out/$1.png"; }

# ---------------------------------------------------------------------------
note "1: an empty folder"
mkdir "$work/empty"
(cd "$work/empty" && exec "$zub") >"$out/empty.stdout" 2>"$out/empty.stderr" &
zub_pid=$!
# Without the X core fonts the message box cannot be drawn: the game goes
# on to its end with the text on standard error only.
box_or_end() { found_window "Fatal error" || ! kill -0 "$zub_pid" 2>/dev/null; }
wait_for 60 "the fatal box or the game's end" box_or_end
box=$window
if [ -n "$box" ]; then
    wait_for 30 "the fatal box to be drawn" shot_with_colours "$box" "$work/box.png" 2
    cp "$work/box.png" "$out/01-fatal-error.png"
    xdotool key --window "$box" Return 2>/dev/null
else
    note "no message box showed (are the X fonts installed?)"
fi
wait_end "the game did not end after its fatal message box"
[ "$status" -eq 1 ] || fail "status $status after the fatal error, 1 expected"
grep -qF '!!![DEMOLIB] VD_OpenLib: Could not open interface.zub!' "$out/empty.stderr" ||
    fail "standard error lacks the archive message: $(cat "$out/empty.stderr")"

# ---------------------------------------------------------------------------
note "2: a game with the stock content"
mkdir "$work/play"
cp "$play/interface.zub" "$play"/*.zbk "$work/play/"
load_screens "$zubpack" "$screen_places" "$work/play/interface.zub"
use_game_rules "$game_rules"
mapfile -t archives < <(cd "$work/play" && LC_ALL=C ls -1 -- *.zbk)
chosen=$((1 % ${#archives[@]}))   # the second category, when there is one
archive=${archives[$chosen]}
rank_file="$work/play/${archive%.*}.zbh"
note "category $chosen: $archive"

# The chosen category's picture in the category choice, and its questions,
# dealt as the game deals them.
mkdir "$work/category"
"$zubpack" extract "$work/play/$archive" info.jpg -C "$work/category" >/dev/null ||
    fail "cannot extract info.jpg from $archive"
deal_from "$work/play/$archive"
count=$("$game_rules" questions "$work/play/$archive") || fail "game_rules cannot load $archive"
[ "$count" -gt "$questions_per_game" ] ||
    fail "$archive holds $count questions, the test wants more than $questions_per_game"

(cd "$work/play" && exec "$zub") >"$out/play.stdout" 2>"$out/play.stderr" &
zub_pid=$!
watched_pid=$zub_pid
wait_window "$title"; wid=$window
focus "$wid"
wait_screen "the start picture" start_picture
keep 02-start

enter_menu
keep 03-menu

# The category choice: entry 1, then Down to the chosen category.
press Down Return
for ((i = 0; i < chosen; i++)); do press Down; done
wait_screen "the category choice showing $archive" category_screen "$work/category/info.jpg"
keep 04-categories

# Back to the menu with it chosen, up to New game, and a game, every
# question answered right at once.
press Return Up Return
wait_screen "the first question" game_screen
keep 05-game
answer_ten_right
wait_screen "the score screen" score_screen
cp "$work/shot.png" "$work/score.png"
press e 2 e
wait_screen "the typed name on the score screen" name_changed "$work/score.png"
keep 06-score
press Return
wait_screen "the high-score table" high_score_screen
keep 07-high-scores
press Escape
wait_screen "the menu again" menu_screen
keep 08-menu-again
press Down Down Down Return

wait_end "the game did not end through the quit entry"
[ "$status" -eq 0 ] || fail "status $status after quitting, 0 expected: $(cat "$out/play.stderr")"

# ---------------------------------------------------------------------------
[ -f "$rank_file" ] || fail "no high-score file ${rank_file##*/}"
cp "$rank_file" "$out/"
found=""
while read -r name score; do
    note "entry: $name $score"
    if [ "$name" = "E2E" ]; then found=$score; fi
done < <(rank_entries "$rank_file")
[ -n "$found" ] || fail "the name E2E is not in ${rank_file##*/}"
# A game of right answers scores more than the lowest entry of a new table
# and at most the points of every answer given at once.
[ "$found" -gt "$lowest_default_score" ] && [ "$found" -le $((questions_per_game * most_points)) ] ||
    fail "E2E has score $found"
note "E2E scored $found; screenshots in $out"
echo "PASS"
