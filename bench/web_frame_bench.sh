#!/usr/bin/env bash
# The game in the browser against the game on the desktop: the time from
# opening the page to the start screen's prompt, and the frame's own work
# (from the program's turn to its yield, the present included) on the menu
# and during a question, with the frames a second the browser gives (its
# display's rate, 60 on headless chromium). Beside them, when a Linux build
# with the benchmarks is given, the same screens' frames natively
# (screens_bench under a virtual X display, unpaced: its frame time is the
# frame's own work there).
#
# usage: web_frame_bench.sh PAGE_FOLDER STOCK_FOLDER NODE_FOLDER ZUBPACK SCREEN_PLACES [LINUX_BUILD]
set -u
dist=$1 stock=$2 node_folder=$3 zubpack=$4 screen_places=$5 linux_build=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "web_frame_bench: $*" >&2; exit 1; }
. "$here/../tests/support/x_helpers.sh"
. "$here/../tests/support/play_helpers.sh"
. "$here/../tests/web/driver_helpers.sh"

work=$(mktemp -d)
trap 'stop_driver; rm -rf "$work"' EXIT
start_driver "$dist" "$node_folder" "$work/driver.stderr" || fail "the browser did not start"
load_screens "$zubpack" "$screen_places" "$stock/interface.zub"

# The page's figures are those since its last report: the polls add up.
add_frames() {
    say frames || return 1
    local count mean longest rate
    read -r count mean longest rate <<<"$answer"
    total=$((total + count))
    work_sum=$(awk -v s="$work_sum" -v c="$count" -v m="$mean" 'BEGIN { print s + c * m }')
    worst=$(awk -v w="$worst" -v l="$longest" 'BEGIN { print (l > w ? l : w) }')
    [ "$total" -ge "$wanted" ]
}
# measure WHAT FRAMES: the figures of at least FRAMES frames from now.
measure() {
    say frames >/dev/null
    total=0 work_sum=0 worst=0 wanted=$2
    local started
    started=$(now_ms)
    wait_for 120 "$2 frames" add_frames
    awk -v w="$1" -v t="$total" -v s="$work_sum" -v l="$worst" -v ms="$(($(now_ms) - started))" \
        'BEGIN { printf "%-34s %8d %10.3f %10.3f %10.1f\n", w, t, s / t, l, t * 1000 / ms }'
}

opened=$(now_ms)
say open || fail "cannot open the page"
wait_screen "the start screen's prompt" start_prompt
prompt_ms=$(($(now_ms) - opened))
say start-time
echo "the browser (headless chromium, from 127.0.0.1):"
echo "  the game running ${answer} ms after the page began to load; the start screen's prompt seen ${prompt_ms} ms after it was opened"
printf '  %-32s %8s %10s %10s %10s\n' "screen" "frames" "mean ms" "longest ms" "frames/s"
press Return
wait_screen "the menu" menu_screen
printf '  '; measure "main menu" 300
press Return
wait_screen "a question" game_screen
printf '  '; measure "running question" 300
stop_driver

if [ -n "$linux_build" ] && [ -x "$linux_build/bench/screens_bench" ]; then
    echo "natively (screens_bench, 300 frames each, unpaced; ms a frame = 1000 / frames a second):"
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$linux_build/bench/screens_bench" 300 "$linux_build/play" |
        awk 'NR > 2 && $NF ~ /x$/ { rate = $(NF - 1); $NF = ""; $(NF - 1) = "";
               printf "  %-40s %10.1f frames/s %8.3f ms\n", $0, rate, 1000 / rate }'
fi
