# Shell helpers for the tests that play the real game in an X display with
# xdotool. Sourced after x_helpers.sh; the caller defines fail, note and
# work (a scratch folder), keeps the game's process id in zub_pid and its
# window in wid.
#
# The game takes keys in the order they come, one a frame, and keeps those
# it has not taken yet: keys are sent without pauses, and the test waits,
# up to a deadline, for the screen that shows they were taken.

title="ZUB the ultimate scene game 0.1uc"

press() { xdotool key --delay 20 "$@"; }

# need_stock_content FOLDER: the test is skipped (status 77) while the
# folder holds no interface archive and categories.
need_stock_content() {
    if [ ! -f "$1/interface.zub" ] || ! ls "$1"/*.zbk >/dev/null 2>&1; then
        echo "SKIP: no stock content in $1 yet"
        exit 77
    fi
}

# Waits up to ten seconds for the game to end and gives its status.
wait_end() {
    for _ in $(seq 100); do kill -0 "$zub_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$zub_pid" 2>/dev/null && fail "$1"
    wait "$zub_pid"
    status=$?
    zub_pid=""
    watched_pid=""
}

# ---------------------------------------------------------------------------
# The screens. load_screens ZUBPACK SCREEN_PLACES INTERFACE_ARCHIVE takes
# the backgrounds out of the interface archive into $work/screens and the
# places the game draws at from its layout (screen_places).
load_screens() {
    screens="$work/screens"
    mkdir -p "$screens"
    "$1" extract "$3" start.jpg main.jpg cat.jpg high.jpg game.jpg -C "$screens" >/dev/null ||
        fail "cannot take the backgrounds out of $3"
    eval "$("$2")"
}

# The window's picture, in $work/shot.png; the window is $shot_of, by
# default the game's.
take_shot() { window_shot "${shot_of:-$wid}" "$work/shot.png"; }

# Tests on the last picture. shows PICTURE [REGION]: the screen is roughly
# the background PICTURE (texts and pictures over it aside); shows_exactly
# PICTURE REGION: nothing is drawn over it there; drawn_over PICTURE REGION:
# something is.
shows() { below "$(difference "$work/shot.png" "$screens/$1" "${2:-$screen_box}")" 0.1; }
shows_exactly() { below "$(difference "$work/shot.png" "$screens/$1" "$2")" 0.02; }
drawn_over() { above "$(difference "$work/shot.png" "$screens/$1" "$2")" 0.05; }
# in_region REGION PICTURE: the region shows the picture of the region's size.
in_region() {
    below "$(compare -metric MAE "$work/shot.png[$1]" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')" 0.02
}

start_picture() { shows start.jpg; }
start_prompt() { shows start.jpg && drawn_over start.jpg "$prompt_box"; }
menu_screen() { shows main.jpg; }
# The category choice showing the category of this info.jpg.
category_screen() { shows cat.jpg && in_region "$category_info_box" "$1"; }
game_screen() { shows game.jpg; }
score_screen() { shows high.jpg && drawn_over high.jpg "$score_line_box"; }
high_score_screen() { shows high.jpg && shows_exactly high.jpg "$score_line_box"; }
# The name line differs from the one in this earlier picture.
name_changed() {
    shows high.jpg && above "$(difference "$work/shot.png" "$1" "$player_name_box")" 0.005
}

# wait_screen WHAT TEST...: pictures of the window until TEST holds for
# the last one, up to a minute; fails naming WHAT, the last picture kept.
shot_holds() { take_shot && "$@"; }
wait_screen() {
    local what=$1
    shift
    wait_for 60 "$what" shot_holds "$@"
}

# Enter once the prompt is up (a key that comes while the game still loads
# is discarded), then the menu.
enter_menu() {
    wait_screen "the start screen's prompt" start_prompt
    press Return
    wait_screen "the menu" menu_screen
}

# The game's rules come from game_rules (tests/support/game_rules.cpp), the
# game's own code. use_game_rules GAME_RULES takes the numbers a game follows
# (questions_per_game, most_points, lowest_default_score, ...) and keeps the
# program, a path or a command, in game_rules for the helpers below.
use_game_rules() {
    game_rules=$1
    eval "$("$game_rules" rules)"
    [ -n "${questions_per_game:-}" ] || fail "$game_rules printed no rules"
}

# deal_from ARCHIVE: the category a game started afresh plays; its questions
# are dealt from the first on, as that game deals them.
deal_from() {
    deal_archive=$1
    dealt=0
}

# deal_keys N: the keys that answer the next N questions right, in keys.
# The game's dealing is replayed from its start each time, so all the
# helper keeps is how many were dealt.
deal_keys() {
    local n=$1
    mapfile -t keys < <(printf '0\n%.0s' $(seq "$((dealt + n))") | "$game_rules" deal "$deal_archive" |
        tail -n "$n" | cut -d' ' -f1)
    [ "${#keys[@]}" -eq "$n" ] || fail "game_rules dealt ${#keys[@]} of $n questions of $deal_archive"
    dealt=$((dealt + n))
}

# The questions of a game, each answered right at once; the last answer
# draws one more, which the game never shows.
answer_ten_right() {
    local key
    deal_keys "$((questions_per_game + 1))"
    for key in "${keys[@]:0:questions_per_game}"; do press "$key"; done
}

# The entries of a rank file as the game reads them, one "NAME<TAB>SCORE"
# line each, best first; a file that does not hold them all fails the test.
rank_entries() { "$game_rules" ranks "$1" || fail "the high-score file $1 does not hold a whole table"; }
