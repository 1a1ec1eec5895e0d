#!/usr/bin/env bash
# End-to-end test of the game binary in an X display:
#  1. started in an empty folder it ends with status 1 and the archive error
#     on standard error, after its fatal message box has been answered;
#  2. with the stock content it is started, a category is chosen, a game of
#     ten questions is played right, a name is typed, the game is left
#     through the menu, and the name is found with its score in the
#     category's high-score file.
# A screenshot of every screen goes to the output folder.
#
# usage: play_test.sh ZUB PLAY_FOLDER OUTPUT_FOLDER ZUBPACK
set -u

zub=$1
play=$2
out=$3
zubpack=$4
skip=77

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "e2e: $*"; }
# shellcheck source=../support/play_helpers.sh
. "$(dirname "$0")/../support/play_helpers.sh"

[ -x "$zub" ] || fail "no game binary at $zub"
[ -x "$zubpack" ] || fail "no zubpack at $zubpack"
if [ ! -f "$play/interface.zub" ] || ! ls "$play"/*.zbk >/dev/null 2>&1; then
    echo "SKIP: no stock content in $play yet"
    exit $skip
fi
for tool in xdotool xwininfo import Xvfb od cmp; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $skip; }
done

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=""
zub_pid=""
cleanup() {
    [ -n "$zub_pid" ] && kill "$zub_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_display
note "display $DISPLAY"

shot() { import -window root "$out/$1.png" || note "no screenshot $1"; }

# ---------------------------------------------------------------------------
note "1: an empty folder"
mkdir "$work/empty"
(cd "$work/empty" && exec "$zub") >"$out/empty.stdout" 2>"$out/empty.stderr" &
zub_pid=$!
box=$(find_window "Fatal error")
if [ -n "$box" ]; then
    sleep 0.5
    shot 01-fatal-error
    xdotool key --window "$box" Return 2>/dev/null
else
    # Without the X core fonts the message box cannot be drawn: the game
    # goes on to its end with the text on standard error only.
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
mapfile -t archives < <(cd "$work/play" && LC_ALL=C ls -1 -- *.zbk)
chosen=$((1 % ${#archives[@]}))   # the second category, when there is one
archive=${archives[$chosen]}
rank_file="$work/play/${archive%.*}.zbh"
note "category $chosen: $archive"

# The chosen category's questions, for dealing them as the game does.
mkdir "$work/questions"
"$zubpack" extract "$work/play/$archive" question.txt -C "$work/questions" >/dev/null ||
    fail "cannot extract question.txt from $archive"
load_questions "$work/questions/question.txt"
[ "$count" -ge 11 ] || fail "$archive holds $count questions, the test wants 11 or more"

(cd "$work/play" && exec "$zub") >"$out/play.stdout" 2>"$out/play.stderr" &
zub_pid=$!
wid=$(find_window "$title")
[ -n "$wid" ] || fail "the game window did not appear"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 2
shot 02-start

enter_menu
shot 03-menu

# The category choice: entry 1, then Down to the chosen category.
press Down Return
sleep 0.5
for ((i = 0; i < chosen; i++)); do press Down; done
sleep 0.5
shot 04-categories
press Return Up
sleep 0.3

# A new game, every question answered right at once.
press Return
sleep 0.7
shot 05-game
answer_ten_right
sleep 1
press e 2 e
sleep 0.7
shot 06-score
press Return
sleep 0.7
shot 07-high-scores
press Escape
sleep 0.5
shot 08-menu-again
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
# Ten right answers score 10 to 50, by speed; the lowest default entry is 10.
[ "$found" -gt 10 ] && [ "$found" -le 50 ] || fail "E2E has score $found"
note "E2E scored $found; screenshots in $out"
echo "PASS"
