#!/usr/bin/env bash
# End-to-end test of the game in the browser: the page of build-web/dist in
# the system's chromium, headless, driven by browser_driver.mjs (a server of
# its own on 127.0.0.1). The screens are recognised as the Linux tests
# recognise them (play_helpers.sh): the backgrounds from the interface
# archive, the places from the game's layout. Each part passes or fails on
# its own, and the last line counts them:
#   1. the page's language and title, the start screen, and the time from
#      opening the page to its prompt;
#   2. a category added through the page's file input, in the game after
#      the restart the page offers; the game's sound running;
#   3. a whole game in it, every answer right, a typed name, the high-score table;
#   4. the table kept in the browser across a reload, a second game's entry
#      joining it;
#   5. F12 takes the page into the browser's fullscreen and out; where the
#      browser leaves it by itself, the game follows (the next F12 enters
#      fullscreen again);
#   6. Quit: the page says the game has ended and offers to start again;
#   7. a damaged category dropped onto the page: the game's fatal message
#      in the page, which offers to remove it; removed, the game starts
#      again.
#
# usage: play_web_test.sh PAGE_FOLDER STOCK_FOLDER NODE_FOLDER ZUBPACK SCREEN_PLACES GAME_RULES OUTPUT_FOLDER
# (STOCK_FOLDER: the archives the page preloads; NODE_FOLDER: where npm
# installed tests/web/package.json)
set -u

dist=$1
stock=$2
node_folder=$3
zubpack=$4
screen_places=$5
game_rules=$6
out=$7
here=$(cd "$(dirname "$0")" && pwd)

passed=0 failed=0 part=0
fail() {
    echo "FAIL: $*" >&2
    keep_last_picture "$out/failure-$part.png"
    # Before the first part, the test as a whole fails.
    [ "$part" -gt 0 ] || echo "0 passed, 1 failed"
    exit 1
}
note() { echo "web: $*"; }
# shellcheck source=../support/x_helpers.sh
. "$here/../support/x_helpers.sh"
# shellcheck source=../support/play_helpers.sh
. "$here/../support/play_helpers.sh"
# shellcheck source=driver_helpers.sh
. "$here/driver_helpers.sh"

need_tools node compare identify
[ -f "$dist/index.html" ] || { echo "FAIL: no page in $dist"; echo "0 passed, 1 failed"; exit 1; }

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
cleanup() {
    stop_driver
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

if ! start_driver "$dist" "$node_folder" "$out/driver.stderr"; then
    echo "FAIL: the browser did not start: $(tail -n 5 "$out/driver.stderr")"
    echo "0 passed, 1 failed"
    exit 1
fi
note "the page at $page_address"
keep() { cp "$work/shot.png" "$out/$1.png"; }

# A fresh start of the game: it deals the added category's questions from
# the first on again.
new_run() { deal_from "$work/added.zbk"; }

# part NAME FUNCTION: runs one part in a subshell; a failure ends the part.
run_part() {
    part=$((part + 1))
    note "$part: $1"
    if ("$2"); then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "web: part $part failed: $1" >&2
    fi
}

load_screens "$zubpack" "$screen_places" "$stock/interface.zub"
use_game_rules "$game_rules"
# The added category: a stock one under a name that sorts before every
# other, so that the first place of the category choice shows it.
cp "$stock/space.zbk" "$work/added.zbk"
mkdir "$work/category"
"$zubpack" extract "$work/added.zbk" info.jpg -C "$work/category" >/dev/null ||
    fail "cannot extract info.jpg from the category"
printf 'ZUB?' >"$work/broken.zbk"
# Each part runs in a subshell: the first game's dealing starts here.
new_run

start_screen() {
    local opened
    opened=$(now_ms)
    say open || fail "cannot open the page"
    wait_screen "the start screen's prompt" start_prompt
    note "the start screen's prompt $(($(now_ms) - opened)) ms after the page was opened"
    keep 01-start
    page_state_is running || fail "the page is not running the game: $answer"
    say page && [ "$answer" = "en|$title" ] || fail "the page's language and title: $answer"
}

added_category() {
    # A file named as a stock category is refused: the player could never
    # remove it from the page.
    mkdir -p "$work/stock-name"
    cp "$work/added.zbk" "$work/stock-name/music.zbk"
    say add "$work/stock-name/music.zbk" || fail "cannot give the file input the category"
    wait_for 30 "the page to refuse a category named as a stock one" \
        page_text_has "#zub-restart" "music.zbk is the name of a category the game brings"
    say add "$work/added.zbk" || fail "cannot give the file input the category"
    wait_for 30 "the page to list the added category" page_text_has "#zub-added" "added.zbk"
    wait_for 30 "the page to offer a restart" page_text_has "#zub-restart" "Restart now"
    say click "#zub-restart-now" || fail "cannot restart"
    new_run
    enter_menu
    # The game's sound device is the browser's, running once a key came
    # (headless chromium lets it run before, so only the end is seen).
    wait_for 30 "the game's audio context to run" audio_is running
    press Down Return
    wait_screen "the category choice showing the added category" category_screen "$work/category/info.jpg"
    keep 02-added-category
    press Return
    wait_screen "the menu" menu_screen
}

# play_game NAME-KEYS...: New game, ten right answers, the name typed.
play_game() {
    press Up Return
    wait_screen "the first question" game_screen
    answer_ten_right
    wait_screen "the score screen" score_screen
    cp "$work/shot.png" "$work/score.png"
    press "$@"
    wait_screen "the typed name on the score screen" name_changed "$work/score.png"
    press Return
    wait_screen "the high-score table" high_score_screen
    press Escape
    wait_screen "the menu again" menu_screen
}

# has_entry NAME: the added category's table in the browser holds NAME
# with a score of a game of right answers: more than the lowest entry of a
# new table, at most the points of every answer given at once.
has_entry() {
    say fetch "$work/added.zbh" /player/added.zbh || return 1
    local name score
    while read -r name score; do
        [ "$name" = "$1" ] && [ "$score" -gt "$lowest_default_score" ] &&
            [ "$score" -le $((questions_per_game * most_points)) ] && return 0
    done < <(rank_entries "$work/added.zbh")
    return 1
}
whole_game() {
    play_game e 2 e
    keep 03-menu-after-game
    has_entry E2E || fail "the typed name E2E is not in the table"
    say saved || fail "the page did not save the player's folder"
}

kept_across_reload() {
    say reload || fail "cannot reload"
    new_run
    enter_menu
    has_entry E2E || fail "after the reload the table lacks E2E"
    press Down Return
    wait_screen "the category choice showing the added category" category_screen "$work/category/info.jpg"
    press Return
    wait_screen "the menu" menu_screen
    play_game w 2
    has_entry W2 || fail "the second game's W2 is not in the table"
    has_entry E2E || fail "the second game lost E2E"
    say saved || fail "the page did not save the player's folder"
    say reload || fail "cannot reload"
    new_run
    wait_screen "the start screen's prompt" start_prompt
    has_entry W2 && has_entry E2E || fail "after the second reload the table lacks E2E or W2"
}

audio_is() { say audio && [ "$answer" = "$1" ]; }
in_fullscreen() { say fullscreen && [ "$answer" = "$1" ]; }
fullscreen_follows() {
    press F12
    wait_for 30 "the browser's fullscreen after F12" in_fullscreen yes
    say leave-fullscreen || fail "the browser does not leave fullscreen"
    wait_for 30 "the page out of fullscreen" in_fullscreen no
    press F12
    wait_for 30 "fullscreen again at the next F12 (the game followed the browser)" in_fullscreen yes
    press F12
    wait_for 30 "the page out of fullscreen after F12" in_fullscreen no
    wait_screen "the start screen's prompt in the page" start_prompt
}

quit_game() {
    enter_menu
    press Down Down Down Return
    wait_for 30 "the page's end" page_state_is ended
    page_text_has "#zub-ended" "The game has ended." || fail "the end page says: $answer"
    say visible "#zub-start-again" && [ "$answer" = yes ] || fail "no way to start again"
}

damaged_category() {
    say drop "$work/broken.zbk" || fail "cannot drop the damaged category onto the page"
    wait_for 30 "the page to list the damaged category" page_text_has "#zub-added" "broken.zbk"
    say click "#zub-start-again" || fail "cannot start again"
    wait_for 60 "the game's fatal message in the page" page_text_has "#zub-message" "broken.zbk is damaged"
    note "the message: $answer"
    say click "#zub-message-ok" || fail "cannot answer the message"
    wait_for 30 "the page's end after the error" page_state_is failed
    page_text_has "#zub-ended" "broken.zbk" || fail "the end page lacks the message: $answer"
    say click "#zub-remove-culprit" || fail "the page offers no removal of the damaged category"
    wait_for 30 "the removal" page_text_has "#zub-ended-remove" "Removed broken.zbk"
    say click "#zub-start-again" || fail "cannot start again"
    new_run
    wait_screen "the start screen's prompt after the removal" start_prompt
}

run_part "the start screen" start_screen
run_part "a category added through the file input" added_category
run_part "a whole game in it, a typed name, the table" whole_game
run_part "the table kept across reloads, a second game's entry joining it" kept_across_reload
run_part "fullscreen, following the browser's" fullscreen_follows
run_part "Quit, and the page's end" quit_game
run_part "a damaged category dropped onto the page: its fatal message, its removal" damaged_category

stop_driver
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
