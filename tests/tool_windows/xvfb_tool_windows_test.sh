#!/usr/bin/env bash
# The framework demo on the real backend under a virtual X server of its own:
# the log window is opened from the keyboard (Alt+V, L, S), the monitor
# window with mouse clicks on the menu bar, screenshots of the windows are
# taken once they show what they should, and the demo is ended through
# File > Exit.
#
# usage: xvfb_tool_windows_test.sh path/to/vuvedemo output-folder
set -u

demo=$1
out=$2

rm -rf "$out"
mkdir -p "$out"

fail() {
    echo "FAIL: $*"
    timeout 30 import -window root "$out/failure.png" 2> /dev/null && echo "screen at the failure: $out/failure.png"
    echo "--- demo output"
    cat "$out/demo.log" 2> /dev/null
    exit 1
}
# shellcheck source=../support/x_helpers.sh
. "$(dirname "$0")/../support/x_helpers.sh"
need_tools Xvfb xdotool xwininfo import identify convert compare

xvfb_pid=
demo_pid=
cleanup() {
    end_process "$demo_pid"
    end_process "$xvfb_pid"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

start_xvfb "$out" 1600x1200x24
echo "display $DISPLAY"

# Checks a window's place and client size.
check_geometry() {
    local name=$1 id=$2 want_x=$3 want_y=$4 want_w=$5 want_h=$6
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$name at $X,$Y size ${WIDTH}x$HEIGHT"
    [ "$X" -eq "$want_x" ] && [ "$Y" -eq "$want_y" ] && [ "$WIDTH" -eq "$want_w" ] && [ "$HEIGHT" -eq "$want_h" ] ||
        fail "$name should be at $want_x,$want_y size ${want_w}x$want_h"
}

# The brightness (0 to 1) of a region of a picture, or of one pixel.
brightness() { convert "$1[$2]" -format '%[fx:mean]' info: 2> /dev/null; }

# A pull-down of the menu bar is open while its title is highlighted: dark
# where the bar is otherwise white. The menu's title sits at x from LEFT.
menu_open() {
    window_shot "$main" "$out/menu-open.png" &&
        below "$(brightness "$out/menu-open.png" "80x14+$(($1 + 4))+3")" 0.5
}
# The log window follows the end of a log longer than itself: the scroll
# bar's thumb reaches the window's bottom.
thumb_at_bottom() {
    window_shot "$log" "$1" &&
        below "$(brightness "$1" "1x1+$((log_width - 3))+$((log_height - 3))")" 0.6
}
# Scrolled back: the bottom of the scroll bar shows the track.
thumb_up() {
    window_shot "$log" "$out/log-scrolled.png" &&
        above "$(brightness "$out/log-scrolled.png" "1x1+$((log_width - 3))+$((log_height - 3))")" 0.8
}

SDL_AUDIODRIVER=dummy "$demo" > "$out/demo.log" 2>&1 &
demo_pid=$!
watched_pid=$demo_pid

wait_window 'VUVEVODIRO demo'; main=$window
eval "$(xdotool getwindowgeometry --shell "$main")"
main_x=$X main_y=$Y
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 500 ] || fail "the main window is ${WIDTH}x$HEIGHT, not 640x500"
wait_for 60 "the demo's window to show the plasma" shot_with_colours "$main" "$out/main.png" 100

# The log window from the keyboard: VuveVodiro's pull-down, Logging, Show.
focus "$main"
xdotool key alt+v
wait_for 30 "the VuveVodiro menu to open" menu_open 52
xdotool key l s
wait_window 'Logging your application huh :)'; log=$window

# The monitor window with the mouse: VuveVodiro on the bar, Monitor in its
# popup, Show Monitor in the submenu.
xdotool mousemove $((main_x + 70)) $((main_y + 10)) click 1
wait_for 30 "the VuveVodiro menu to open by the mouse" menu_open 52
xdotool mousemove $((main_x + 70)) $((main_y + 50)) click 1
monitor_item_open() { window_shot "$main" "$out/menu-monitor.png" &&
    below "$(brightness "$out/menu-monitor.png" "100x14+60+43")" 0.5; }
wait_for 30 "the Monitor submenu to open" monitor_item_open
xdotool mousemove $((main_x + 225)) $((main_y + 52)) click 1
wait_window "Monitor some value's"; monitor=$window
xdotool mousemove $((main_x + 320)) $((main_y + 300))

# Space logs a line in the demo: enough lines to scroll the log window.
focus "$main"
xdotool key --repeat 25 --delay 20 space
eval "$(xdotool getwindowgeometry --shell "$log")"
log_x=$X log_y=$Y log_width=$WIDTH log_height=$HEIGHT
wait_for 60 "the log window to follow a log longer than itself" thumb_at_bottom "$out/log-window.png"
wait_for 30 "the monitor window to show its values" shot_with_colours "$monitor" "$out/monitor-window.png" 2
window_shot root "$out/screen.png" || fail "no picture of the screen"

# The wheel scrolls the log window back.
xdotool mousemove $((log_x + 200)) $((log_y + 140)) click --repeat 5 4
wait_for 30 "the wheel to scroll the log window back" thumb_up
changed=$(compare -metric AE "$out/log-window.png" "$out/log-scrolled.png" null: 2>&1)
echo "log window scrolled: $changed pixels changed"
[ "${changed%% *}" -gt 1000 ] 2> /dev/null || fail "the wheel did not scroll the log window"

check_geometry "log window" "$log" $((main_x + 640)) "$main_y" 400 280
check_geometry "monitor window" "$monitor" "$main_x" $((main_y + 500 + 20)) 640 280
for shot in main menu-open screen; do
    colours=$(colour_count "$out/$shot.png")
    echo "$shot.png: $colours colours"
    [ "${colours:-0}" -ge 100 ] || fail "$shot.png looks blank ($colours colours)"
done

# The log window shows the log, the monitor the watched values: both have
# dark text on white.
for shot in log-window monitor-window; do
    mean=$(identify -format '%[fx:mean]' "$out/$shot.png")
    echo "$shot: mean brightness $mean"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.6 && m < 0.995) }' || fail "$shot is not text on white"
done

# File > Exit ends the demo normally.
focus "$main"
xdotool key alt+f x
watched_pid=
demo_ended() { ! kill -0 "$demo_pid" 2> /dev/null; }
wait_for 10 "File > Exit to end the demo" demo_ended
wait "$demo_pid"
status=$?
demo_pid=
[ "$status" -eq 0 ] || fail "the demo ended with status $status"

echo "screenshots in $out"
echo "PASS"
