# Shell helpers for the tests that play the real game in an X display with
# xdotool. Sourced after x_helpers.sh; the caller defines fail, note and
# work (a scratch folder), keeps the game's process id in zub_pid and its
# window in wid.
#
# The game takes keys in the order they come, one a frame, and keeps those
# it has not taken yet: keys are sent without pauses, and the test waits,
# up to a deadline, for the screen that shows they were taken.

title="ZUB the ultimate scene game 0.1uc"
rank_scramble=77   # the offset added to every name byte of a rank file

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

# The question counts of a question file, for dealing as the game does.
load_questions() {
    counts=()
    local line fields
    while IFS= read -r line || [ -n "$line" ]; do
        IFS='|' read -r -a fields <<<"$line"
        counts+=("$((10#${fields[1]//[^0-9]/}))")
    done <"$1"
    count=${#counts[@]}
}

# The game's random source (seed 1, never reseeded) and its pool: `deal`
# sets slot to the place of the right answer of the next question dealt.
seed=1
used=()
random() { seed=$(((seed * 1103515245 + 12345) & 0xFFFFFFFF)); r=$(((seed >> 16) & 0x7FFF)); }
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

# Ten questions of a fresh game, each answered right at once.
answer_ten_right() {
    local question
    for question in $(seq 10); do
        deal
        press "$((slot + 1))"
    done
    deal   # the eleventh is drawn, never shown
}

# The entries of a rank file, one "name score" line each.
rank_entries() {
    local bytes at=0 entry i length name score
    mapfile -t bytes < <(od -An -v -tu1 "$1" | tr -s ' ' '\n' | grep -v '^$')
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
        echo "$name $score"
    done
}
