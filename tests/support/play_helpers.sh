# Shell helpers for the tests that play the real game in an X display with
# xdotool. Sourced; the caller defines fail, note and work (a scratch folder)
# and keeps the game's process id in zub_pid.

title="ZUB the ultimate scene game 0.1uc"
rank_scramble=77   # the offset added to every name byte of a rank file

press() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.15
    done
}

# A display of our own when the caller gave none: Xvfb, whose process id
# goes to xvfb_pid for the caller's cleanup.
start_display() {
    [ -n "${DISPLAY:-}" ] && return
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
}

# The id of the window with this exact title; xwininfo, since xdotool's
# search does not see the UTF-8 titles SDL sets. Waits while `zub_pid` runs.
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

# The game window's pixels as raw bytes, for comparing two moments.
grab() { import -window "$wid" -depth 8 rgb:"$work/$1.rgb" 2>/dev/null; }
same() { cmp -s "$work/$1.rgb" "$work/$2.rgb"; }

# Enter once the prompt is up: a key that comes while the game is still
# loading may be discarded, so Down and Up show whether the menu answers.
enter_menu() {
    local attempt
    for attempt in $(seq 20); do
        press Return
        sleep 1
        grab a; press Down; sleep 0.5; grab b; press Up; sleep 0.5; grab c
        if ! same b c && same a c; then return; fi
        kill -0 "$zub_pid" 2>/dev/null || fail "the game ended on the start screen"
    done
    fail "the menu never showed"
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
