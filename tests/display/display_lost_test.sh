#!/usr/bin/env bash
# The real programs when their X server goes away under them, in every
# state they can be in: the framework demo with its menu bar, with a
# pull-down open, and with its log and monitor windows open; the game at
# its start prompt, in the menu, in a game, on the score screen, in its
# fatal box, and in the hidden mode's box before its window. Each case has
# an Xvfb of its own, ended as at the end of a session; the program must be
# gone within two seconds, with status 1 and one line on standard error
# that says the display was lost. (The game in fullscreen is the desktop
# test's, on Xorg.)
#
# usage: display_lost_test.sh DEMO ZUB PLAY_FOLDER ZUBPACK SCREEN_PLACES OUTPUT_FOLDER GAME_RULES
set -u

demo=$1
zub=$2
play=$3
zubpack=$4
screen_places=$5
out=$6
game_rules=$7

case_name=""
fail() {
    echo "FAIL: ${case_name:+$case_name: }$*" >&2
    keep_last_picture "$out/$case_name-failure.png"
    [ -s "$out/$case_name.stderr" ] && { echo "--- its standard error" >&2; cat "$out/$case_name.stderr" >&2; }
    exit 1
}
note() { echo "display lost: $*"; }
here=$(dirname "$0")
# shellcheck source=../support/x_helpers.sh
. "$here/../support/x_helpers.sh"
# shellcheck source=../support/play_helpers.sh
. "$here/../support/play_helpers.sh"

need_stock_content "$play"
need_tools Xvfb xdotool xwininfo import identify convert compare

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
zub_pid=""
cleanup() {
    end_process "$program_pid"
    end_process "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

mkdir "$work/play" "$work/empty"
cp "$play/interface.zub" "$play"/*.zbk "$work/play/"
load_screens "$zubpack" "$screen_places" "$work/play/interface.zub"
use_game_rules "$game_rules"
mapfile -t archives < <(cd "$work/play" && LC_ALL=C ls -1 -- *.zbk)

# start NAME FOLDER PROGRAM [ARGUMENTS]: a fresh Xvfb and the program on it,
# started in FOLDER, its output in out/NAME.*.
start() {
    case_name=$1
    local folder=$2
    shift 2
    start_xvfb "$work"
    (cd "$folder" && exec env SDL_AUDIODRIVER=dummy "$@") >"$out/$case_name.stdout" 2>"$out/$case_name.stderr" &
    program_pid=$!
    zub_pid=$program_pid
    watched_pid=$program_pid
}
# lose_display: the X server goes, and the program must go with it.
lose_display() {
    watched_pid=""
    stop_xvfb
    ended_with_display "$case_name" "$program_pid" "$out/$case_name.stderr"
    program_pid=""
    zub_pid=""
}

# ---------------------------------------------------------------------------
# The demo. Its pull-down is open while the title on the bar is dark.
demo_window() {
    wait_window 'VUVEVODIRO demo'; wid=$window
    wait_for 60 "the demo's window to show the plasma" shot_with_colours "$wid" "$work/shot.png" 100
    focus "$wid"
}
pull_down_open() {
    take_shot && below "$(convert "$work/shot.png[80x14+56+3]" -format '%[fx:mean]' info:)" 0.5
}

start demo-menu-bar "$work" "$demo"
demo_window
lose_display

start demo-pull-down "$work" "$demo"
demo_window
xdotool key alt+v
wait_for 30 "the VuveVodiro pull-down" pull_down_open
lose_display

start demo-log-and-monitor "$work" "$demo"
demo_window
xdotool key alt+v l s
wait_window 'Logging your application huh :)'
focus "$wid"
xdotool key alt+v m s
wait_window "Monitor some value's"
lose_display

# ---------------------------------------------------------------------------
# The game.
game_window() {
    wait_window "$title"; wid=$window
    focus "$wid"
}

start game-prompt "$work/play" "$zub"
game_window
wait_screen "the start screen's prompt" start_prompt
lose_display

start game-menu "$work/play" "$zub"
game_window
enter_menu
lose_display

start game-question "$work/play" "$zub"
game_window
enter_menu
press Return
wait_screen "the first question" game_screen
lose_display

start game-score "$work/play" "$zub"
game_window
enter_menu
press Return
wait_screen "the first question" game_screen
deal_from "$work/play/${archives[0]}"
answer_ten_right
wait_screen "the score screen" score_screen
lose_display

# The boxes are drawn with the X core fonts; without them there is no box
# to lose the display under, and the game ends on its own.
box_or_end() { found_window "$1" || ! kill -0 "$program_pid" 2>/dev/null; }
box_case() {
    watched_pid=""
    wait_for 60 "the box \"$1\" or the game's end" box_or_end "$1"
    if [ -z "$window" ]; then
        note "$case_name: no box showed (are the X fonts installed?), not checked"
        end_process "$program_pid"
        end_process "$xvfb_pid"
        program_pid="" xvfb_pid=""
        return
    fi
    lose_display
}

start game-fatal-box "$work/empty" "$zub"
box_case "Fatal error"

start game-hidden-mode-box "$work/play" "$zub" vaskun
box_case "message to munt"

echo "PASS"
