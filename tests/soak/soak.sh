#!/usr/bin/env bash
# Soak run of the real game, by hand (not part of the test command): a copy
# of the play folder in a virtual X display, played with xdotool for a given
# time, round after round:
#   menu moves; browsing every category and choosing the next; the fps
#   overlay (F11) on and off; a game of ten answered questions, right or
#   wrong by plan; at the score screen a fresh name typed and Enter, or Esc
#   when the score cannot reach the table; the high-score screen; every
#   fourth round a game left with Esc after three answers.
# The game's dealing is followed by game_rules (the test support program
# that runs the game's own code), which deals beside the game as it deals,
# so the script knows the right answer of every question.
#
# Measured from outside the game:
#   - its resident memory (VmRSS) and CPU time every few seconds (the log
#     the game keeps in memory is part of the first: it grows with every
#     frame of a game, up to its bound of 16 MiB);
#   - its frame rate: frame_counter.c counts the window's updates as the X
#     server reports them (the game's own F11 overlay shows the time a frame
#     takes to draw, not the rate it is presented at);
#   - that no key is lost: every name typed must stand in the category's
#     high-score file, as game_rules reads it, with the score of the answers
#     given (the most points for each right answer, given at once), and a
#     score that misses the table must leave the file as it was.
# Figures go to OUTPUT/samples.tsv and OUTPUT/summary.txt, screenshots to
# OUTPUT; the game's standard error to OUTPUT/zub.stderr.
#
# usage: soak.sh [PLAY_FOLDER [MINUTES [OUTPUT_FOLDER]]]
#   PLAY_FOLDER: a build's play folder (default build/play); the game's
#   binary "zub" must be in it, and the build's test support program
#   tests/game_rules beside it (a build with ZUB_TESTS=ON). Needs Xvfb,
#   xdotool, xwininfo, import and,
#   for the frame rate, a C compiler with the X11 and Xdamage headers
#   (Debian: libx11-dev libxdamage-dev).
set -u

here=$(cd "$(dirname "$0")" && pwd)
play=${1:-$here/../../build/play}
minutes=${2:-10}
out=${3:-$(mktemp -d -t zub_soak_XXXXXX)}
title="ZUB the ultimate scene game 0.1uc"
sample_every=5       # seconds between memory samples
key_pause=0.12       # seconds between two key presses

declare -a idle_rates=() idle_times=()
fail() { echo "FAIL: $*" >&2; finish 1; }
finish() {
    local code=$1
    {
        echo "soak run of $(elapsed) s, ${round:-0} rounds"
        echo "games of ten questions: ${games:-0} (and ${left_early:-0} left after three answers)"
        echo "names typed: ${names_typed:-0}, found with their score: ${names_found:-0}; tables kept by low scores: ${tables_kept:-0}"
        echo "lost or mistaken: ${lost:-0}"
        # RSS at start (the first sample after the menu showed), 1, 5, 10 min.
        awk -F'\t' 'NR > 1 && $2 > 0 {
                 if (!first) first = $0
                 for (i = 1; i <= 4; i++) if (!mark[i] && $1 >= at[i]) { mark[i] = $0 }
                 last = $0; if ($2 > peak) peak = $2
             }
             BEGIN { at[1] = 10; at[2] = 60; at[3] = 300; at[4] = 600 }
             END {
                 split("start(10s) 1min 5min 10min", label, " ")
                 for (i = 1; i <= 4; i++) if (mark[i]) { split(mark[i], f, "\t"); printf "RSS %s: %d KiB (at %d s)\n", label[i], f[2], f[1] }
                 split(last, f, "\t"); printf "RSS at the end: %d KiB (at %d s); peak %d KiB\n", f[2], f[1], peak
             }' "$out/samples.tsv"
        # Frames per second over each minute, menus and games alike.
        awk -F'\t' 'NR > 1 && $4 != "" {
                 minute = int($1 / 60)
                 if (!(minute in t0)) { t0[minute] = $1; f0[minute] = $4 }
                 t1[minute] = $1; f1[minute] = $4; if (minute > last) last = minute
             }
             END {
                 printf "frames/s by minute:"
                 for (m = 0; m <= last; m++) if ((m in t0) && t1[m] > t0[m]) printf " %d", (f1[m] - f0[m]) / (t1[m] - t0[m])
                 printf "\n"
             }' "$out/samples.tsv"
        if [ "${#idle_rates[@]}" -gt 0 ]; then
            local i
            printf 'menu frames/s (at seconds):'
            for i in "${!idle_rates[@]}"; do printf ' %s (%s)' "${idle_rates[$i]}" "${idle_times[$i]}"; done
            echo
        fi
        echo "status: $([ "$code" -eq 0 ] && echo PASS || echo FAIL)"
    } | tee "$out/summary.txt"
    exit "$code"
}

note() { echo "soak: $*"; }

[ -x "$play/zub" ] || { echo "no game binary at $play/zub" >&2; exit 2; }
rules="$(cd "$play/.." && pwd)/tests/game_rules"
[ -x "$rules" ] || { echo "no game_rules at $rules (a build with ZUB_TESTS=ON makes it)" >&2; exit 2; }
eval "$("$rules" rules)"
for tool in Xvfb xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

mkdir -p "$out"
work=$(mktemp -d -t zub_soak_work_XXXXXX)
cp -r "$play" "$work/play"
rm -f "$work/play"/*.zbh
game="$work/play"

xvfb_pid="" zub_pid="" sampler_pid="" counter_pid="" dealer_pid=""
cleanup() {
    for pid in $sampler_pid $counter_pid $dealer_pid $zub_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM   # through the exit trap, which ends the game too

# A display of our own, on a number the server picks as free.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
note "display $DISPLAY, output in $out"

# ---------------------------------------------------------------------------
# The categories, in the game's order, dealt by game_rules beside the game:
# it reads a category's number a line and answers with the right key of that
# category's next question and how many answers it shows.
mapfile -t archives < <(cd "$game" && LC_ALL=C ls -1 -- *.zbk)
categories=${#archives[@]}
[ "$categories" -gt 0 ] || fail "no category archive in $play"
coproc dealer { cd "$game" && exec "$rules" deal "${archives[@]}"; }
dealer_pid=$dealer_PID
# Deals the next question of category $1 as the game does; sets `right` and
# `wrong`, a key that answers it right and one that answers it wrong.
deal() {
    local shown
    echo "$1" >&"${dealer[1]}"
    read -r right shown <&"${dealer[0]}" || fail "game_rules stopped dealing"
    wrong=$((right % shown + 1))
}

# A high-score file as lines "NAME<TAB>SCORE", as the game reads it; the
# table of a new category when the file is not there yet.
read_table() { "$rules" ranks "$1"; }
lowest_score() { read_table "$1" | tail -n1 | cut -f2; }

press() {
    local key
    for key in "$@"; do
        xdotool key --window "$wid" "$key"
        sleep "$key_pause"
    done
}
shot() { import -window root "$out/$1.png" 2>/dev/null || note "no screenshot $1"; }
grab() { import -window "$wid" -depth 8 rgb:"$work/$1.rgb" 2>/dev/null; }
same() { cmp -s "$work/$1.rgb" "$work/$2.rgb"; }
alive() { kill -0 "$zub_pid" 2>/dev/null || fail "the game ended: $(tail -n 5 "$out/zub.stderr")"; }
elapsed() { echo $(($(date +%s) - ${start_time:-$(date +%s)})); }
frames_now() { tail -n1 "$out/frames.log" 2>/dev/null | cut -d' ' -f2; }

# ---------------------------------------------------------------------------
(cd "$game" && exec ./zub) >"$out/zub.stdout" 2>"$out/zub.stderr" &
zub_pid=$!
wid=""
for _ in $(seq 600); do
    wid=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\":" | awk '{print $1}' | head -n1)
    [ -n "$wid" ] && break
    kill -0 "$zub_pid" 2>/dev/null || fail "the game ended at start: $(cat "$out/zub.stderr")"
    sleep 0.1
done
[ -n "$wid" ] || fail "the game window did not appear"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
start_time=$(date +%s)

counter=""
if command -v cc >/dev/null && cc -O2 -o "$work/frame_counter" "$here/frame_counter.c" -lXdamage -lX11 2>"$work/cc.log"; then
    "$work/frame_counter" "$wid" >"$out/frames.log" 2>"$out/frame_counter.stderr" &
    counter_pid=$!
    counter=1
else
    note "no frame counter (cannot build frame_counter.c: $(head -n1 "$work/cc.log")); frame rates are left out"
fi

# Every few seconds: seconds since start, VmRSS in KiB, CPU time in clock
# ticks, frames shown so far.
printf 'seconds\trss_kib\tcpu_ticks\tframes\n' >"$out/samples.tsv"
(
    while kill -0 "$zub_pid" 2>/dev/null; do
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$zub_pid/status" 2>/dev/null)
        cpu=$(awk '{print $14 + $15}' "/proc/$zub_pid/stat" 2>/dev/null)
        printf '%s\t%s\t%s\t%s\n' "$(elapsed)" "${rss:-0}" "${cpu:-0}" "$(frames_now)" >>"$out/samples.tsv"
        sleep "$sample_every"
    done
) &
sampler_pid=$!

# Enter once the prompt is up: Down and Up show that the menu answers.
in_menu=""
for _ in $(seq 30); do
    press Return
    sleep 1
    grab a; press Down; sleep 0.4; grab b; press Up; sleep 0.4; grab c
    if ! same b c && same a c; then in_menu=1; break; fi
    alive
done
[ -n "$in_menu" ] || fail "the menu never showed"
note "menu after $(elapsed) s"
shot 01-menu

# Frames shown while the menu stands still for `seconds`: one rate figure.
idle_rate() {
    [ -n "$counter" ] || return
    local seconds=$1 before after
    sleep 1.2   # a fresh line from the counter
    before=$(tail -n1 "$out/frames.log")
    sleep "$seconds"
    after=$(tail -n1 "$out/frames.log")
    local ms=$((${after% *} - ${before% *})) frames=$((${after#* } - ${before#* }))
    [ "$ms" -gt 0 ] || return
    idle_rates+=("$((frames * 1000 / ms))")
    idle_times+=("$(elapsed)")
}

category=0            # the category the game has chosen
round=0 games=0 names_typed=0 names_found=0 tables_kept=0 left_early=0 lost=0
declare -a name_scores
idle_rate 5
while [ "$(elapsed)" -lt $((minutes * 60)) ]; do
    alive
    round=$((round + 1))
    target=$((round % categories))

    # Menu moves: once round the four entries and back.
    press Down Down Down Down Up Up Up Up

    # Categories: browse all of them once, then on to the target.
    press Down Return
    for ((i = 0; i < categories; i++)); do press Down; done
    while [ "$category" -ne "$target" ]; do press Down; category=$(((category + 1) % categories)); done
    [ $((round % 7)) -eq 1 ] && shot "round-$round-categories"
    press Return Up

    # The frames-per-second overlay on and off.
    press F11
    [ $((round % 7)) -eq 1 ] && { sleep 0.3; shot "round-$round-fps"; }
    press F11

    rank_file="$game/${archives[$category]%.*}.zbh"
    before_table=$(read_table "$rank_file")
    lowest=$(lowest_score "$rank_file")

    if [ $((round % 4)) -eq 0 ]; then
        # A game left after three answers.
        press Return
        deal "$category"
        for q in 1 2 3; do press "$right"; deal "$category"; done
        press Escape
        left_early=$((left_early + 1))
        sleep 0.3
        continue
    fi

    # A game: right answers enough to pass the table's lowest score when
    # they can, all of them otherwise.
    answered_right=$questions_per_game
    for ((k = 1; k <= questions_per_game; k++)); do
        if [ $((most_points * k)) -gt "$lowest" ]; then answered_right=$k; break; fi
    done
    press Return
    for ((q = 1; q <= questions_per_game; q++)); do
        deal "$category"
        if [ "$q" -le "$answered_right" ]; then press "$right"; else press "$wrong"; fi
    done
    deal "$category"   # the last answer draws one more, never shown
    games=$((games + 1))
    score=$((most_points * answered_right))
    sleep 0.4
    [ $((round % 7)) -eq 1 ] && shot "round-$round-score"

    if [ "$score" -gt "$lowest" ]; then
        name=$(printf 'S%03d' "${games:-0}")
        press BackSpace BackSpace BackSpace BackSpace BackSpace
        # shellcheck disable=SC2046
        press $(echo "$name" | tr 'A-Z' 'a-z' | sed 's/./& /g')
        press Return
        names_typed=$((names_typed + 1))
        # The game writes the file as it takes Enter: watched for five seconds.
        found=""
        for _ in $(seq 50); do
            read_table "$rank_file" | grep -qxF "$name"$'\t'"$score" && { found=1; break; }
            sleep 0.1
        done
        if [ -n "$found" ]; then
            names_found=$((names_found + 1))
            name_scores+=("$name:$score")
        else
            lost=$((lost + 1))
            note "game $games: $name with $score is not in ${rank_file##*/}: $(read_table "$rank_file" | tr '\t\n' ': ')"
        fi
    else
        press Escape
        sleep 0.4
        if [ "$(read_table "$rank_file")" = "$before_table" ]; then
            tables_kept=$((tables_kept + 1))
        else
            lost=$((lost + 1))
            note "game $games: a score of $score changed ${rank_file##*/}"
        fi
    fi
    [ $((round % 7)) -eq 1 ] && shot "round-$round-high-scores"
    press Escape      # the high-score screen back to the menu

    # Every third round the high-score screen from the menu.
    if [ $((round % 3)) -eq 0 ]; then
        press Down Down Return
        sleep 0.3
        press Escape Up Up
    fi
    [ $((round % 10)) -eq 0 ] && idle_rate 3
done
idle_rate 5
shot 99-menu-at-end

# Quit through the menu.
press Down Down Down Return
for _ in $(seq 100); do kill -0 "$zub_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$zub_pid" 2>/dev/null && fail "the game did not end through the quit entry"
wait "$zub_pid"
status=$?
zub_pid=""
[ "$status" -eq 0 ] || fail "status $status after quitting"
sleep 0.2
kill "$sampler_pid" 2>/dev/null
sampler_pid=""

[ "${lost:-0}" -eq 0 ] || fail "${lost:-0} games ended otherwise than planned"
finish 0
