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
# usage: play_test.sh ZUB PLAY_FOLDER OUTPUT_FOLDER [ZUBPACK]
set -u

zub=$1
play=$2
out=$3
zubpack=${4:-}
skip=77
title="ZUB the ultimate scene game 0.1uc"
rank_scramble=77   # the offset added to every name byte of a rank file

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "e2e: $*"; }

[ -x "$zub" ] || fail "no game binary at $zub"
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

# A display of our own when the caller gave none.
if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
fi
note "display $DISPLAY"

shot() { import -window root "$out/$1.png" || note "no screenshot $1"; }
# The game window's pixels as raw bytes, for comparing two moments.
grab() { import -window "$wid" -depth 8 rgb:"$work/$1.rgb" 2>/dev/null; }
same() { cmp -s "$work/$1.rgb" "$work/$2.rgb"; }
press() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.15
    done
}
# The id of the window with this exact title; xwininfo, since xdotool's
# search does not see the UTF-8 titles SDL sets. Waits while `pid` runs.
find_window() {
    local id
    for _ in $(seq 600); do
        id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}' | head -n1)
        [ -n "$id" ] && { echo "$id"; return; }
        kill -0 "$zub_pid" 2>/dev/null || return
        sleep 0.1
    done
}
# Waits up to ten seconds for the game to end and gives its status.
wait_end() {
    for _ in $(seq 100); do kill -0 "$zub_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$zub_pid" 2>/dev/null && fail "$1"
    wait "$zub_pid"
    status=$?
    zub_pid=""
}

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
rank_file="$work/play/${archive%%.*}.zbh"
note "category $chosen: $archive"

# The chosen category's questions, for dealing them as the game does.
mkdir "$work/questions"
if [ -n "$zubpack" ] && [ -x "$zubpack" ]; then
    "$zubpack" extract "$work/play/$archive" question.txt -C "$work/questions" >/dev/null ||
        fail "cannot extract question.txt from $archive"
else
    cp "$(dirname "$0")/../../content/${archive%.zbk}/question.txt" "$work/questions/" ||
        fail "no question file for $archive"
fi
counts=()
while IFS= read -r line || [ -n "$line" ]; do
    IFS='|' read -r -a fields <<<"$line"
    counts+=("$((10#${fields[1]//[^0-9]/}))")
done <"$work/questions/question.txt"
count=${#counts[@]}
[ "$count" -ge 11 ] || fail "$archive holds $count questions, the test wants 11 or more"

# The game's random source (seed 1, never reseeded) and its pool: the slot of
# the right answer of each question dealt.
seed=1
random() { seed=$(((seed * 1103515245 + 12345) & 0xFFFFFFFF)); r=$(((seed >> 16) & 0x7FFF)); }
used=()
deal() {
    random
    local start=$((r % count)) i found=-1
    for ((i = 0; i < count; i++)); do
        local at=$(((start + i) % count))
        if [ -z "${used[$at]:-}" ]; then found=$at; break; fi
    done
    if [ "$found" -lt 0 ]; then used=(); random; found=$((r % count)); fi
    used[$found]=1
    local n=${counts[$found]}
    local shown=$((n < 4 ? n : 4))
    random
    slot=$((r % shown))
    for ((i = 1; i < shown; i++)); do random; done
}

(cd "$work/play" && exec "$zub") >"$out/play.stdout" 2>"$out/play.stderr" &
zub_pid=$!
wid=$(find_window "$title")
[ -n "$wid" ] || fail "the game window did not appear"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 2
shot 02-start

# Enter once the prompt is up: a key that comes while the game is still
# loading may be discarded, so Down and Up show whether the menu answers.
in_menu=""
for attempt in $(seq 20); do
    press Return
    sleep 1
    grab a; press Down; sleep 0.5; grab b; press Up; sleep 0.5; grab c
    if ! same b c && same a c; then in_menu=1; break; fi
    kill -0 "$zub_pid" 2>/dev/null || fail "the game ended on the start screen"
done
[ -n "$in_menu" ] || fail "the menu never showed"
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
for question in $(seq 10); do
    deal
    press "$((slot + 1))"
done
deal   # the eleventh is drawn, never shown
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
mapfile -t bytes < <(od -An -v -tu1 "$rank_file" | tr -s ' ' '\n' | grep -v '^$')
at=0
found=""
for entry in $(seq 8); do
    [ $((at + 4)) -le ${#bytes[@]} ] || fail "the high-score file ends in entry $entry"
    length=$((bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24))
    at=$((at + 4))
    name=""
    for ((i = 0; i < length; i++)); do
        name+=$(printf "\\$(printf '%03o' $(((bytes[at + i] - rank_scramble + 256) % 256)))")
    done
    at=$((at + length))
    score=$((bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24))
    at=$((at + 4))
    note "entry $entry: $name $score"
    if [ "$name" = "E2E" ]; then found=$score; fi
done
[ -n "$found" ] || fail "the name E2E is not in ${rank_file##*/}"
# Ten right answers score 10 to 50, by speed; the lowest default entry is 10.
[ "$found" -gt 10 ] && [ "$found" -le 50 ] || fail "E2E has score $found"
note "E2E scored $found; screenshots in $out"
echo "PASS"
