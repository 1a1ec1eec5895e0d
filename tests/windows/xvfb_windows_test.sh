#!/usr/bin/env bash
# The framework demo on the real backend under a virtual X server of its own:
# the log window is opened from the keyboard (Alt+V, L, S), the monitor
# window with mouse clicks on the menu bar, screenshots of the windows are
# taken, and the demo is ended through File > Exit.
#
# usage: xvfb_windows_test.sh path/to/vuvedemo output-folder
set -u

demo=$1
out=$2

for tool in Xvfb xdotool import identify compare; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

rm -rf "$out"
mkdir -p "$out"

xvfb_pid=
demo_pid=
cleanup() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2> /dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
    wait 2> /dev/null
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    import -window root "$out/failure.png" 2> /dev/null && echo "screen at the failure: $out/failure.png"
    echo "--- demo output"
    cat "$out/demo.log" 2> /dev/null
    exit 1
}

# Xvfb chooses a free display number and writes it when it is ready.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3> "$out/display" 2> "$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
[ -s "$out/display" ] || { cat "$out/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$out/display")"
echo "display $DISPLAY"

# Waits until a window whose name matches appears (up to 60 s: a loaded
# machine starts slowly); prints its id.
wait_window() {
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --name "$1" 2> /dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Checks that a screenshot is not one flat colour.
check_drawn() {
    local colours
    colours=$(identify -format '%k' "$1") || fail "cannot read $1"
    echo "$(basename "$1"): $colours colours"
    [ "$colours" -ge "$2" ] || fail "$1 looks blank ($colours colours)"
}

# Checks a window's place and client size.
check_geometry() {
    local name=$1 id=$2 want_x=$3 want_y=$4 want_w=$5 want_h=$6
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$name at $X,$Y size ${WIDTH}x$HEIGHT"
    [ "$X" -eq "$want_x" ] && [ "$Y" -eq "$want_y" ] && [ "$WIDTH" -eq "$want_w" ] && [ "$HEIGHT" -eq "$want_h" ] ||
        fail "$name should be at $want_x,$want_y size ${want_w}x$want_h"
}

SDL_AUDIODRIVER=dummy "$demo" > "$out/demo.log" 2>&1 &
demo_pid=$!

main=$(wait_window '^VUVEVODIRO demo$') || fail "the demo's window did not appear"
eval "$(xdotool getwindowgeometry --shell "$main")"
main_x=$X main_y=$Y
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 500 ] || fail "the main window is ${WIDTH}x$HEIGHT, not 640x500"
sleep 0.5
import -window "$main" "$out/main.png"

# The log window from the keyboard.
xdotool windowfocus --sync "$main"
xdotool key --delay 150 alt+v l
sleep 0.3
import -window "$main" "$out/menu-open.png"
xdotool key s
log=$(wait_window '^Logging your application huh') || fail "the log window did not open"

# The monitor window with the mouse: VuveVodiro on the bar, Monitor in its
# popup, Show Monitor in the submenu.
xdotool mousemove $((main_x + 70)) $((main_y + 10)) click 1
sleep 0.2
xdotool mousemove $((main_x + 70)) $((main_y + 50)) click 1
sleep 0.2
xdotool mousemove $((main_x + 225)) $((main_y + 52)) click 1
monitor=$(wait_window "^Monitor some value's$") || fail "the monitor window did not open"
xdotool mousemove $((main_x + 320)) $((main_y + 300))
sleep 1

# Space logs a line in the demo: enough lines to scroll the log window.
xdotool windowfocus --sync "$main"
for _ in $(seq 25); do xdotool key space; done
sleep 0.5

import -window "$log" "$out/log-window.png"
import -window "$monitor" "$out/monitor-window.png"
import -window root "$out/screen.png"

# The wheel scrolls the log window back.
eval "$(xdotool getwindowgeometry --shell "$log")"
xdotool mousemove $((X + 200)) $((Y + 140)) click --repeat 5 4
sleep 1
import -window "$log" "$out/log-scrolled.png"
changed=$(compare -metric AE "$out/log-window.png" "$out/log-scrolled.png" null: 2>&1)
echo "log window scrolled: $changed pixels changed"
[ "${changed%% *}" -gt 1000 ] 2> /dev/null || fail "the wheel did not scroll the log window"

check_geometry "log window" "$log" $((main_x + 640)) "$main_y" 400 280
check_geometry "monitor window" "$monitor" "$main_x" $((main_y + 500 + 20)) 640 280
check_drawn "$out/main.png" 100
check_drawn "$out/menu-open.png" 100
check_drawn "$out/log-window.png" 2
check_drawn "$out/monitor-window.png" 2
check_drawn "$out/screen.png" 100

# The log window shows the log, the monitor the watched values: both have
# dark text on white.
for shot in log-window monitor-window; do
    mean=$(identify -format '%[fx:mean]' "$out/$shot.png")
    echo "$shot: mean brightness $mean"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.6 && m < 0.995) }' || fail "$shot is not text on white"
done

# File > Exit ends the demo normally.
xdotool windowfocus --sync "$main"
xdotool key --delay 150 alt+f x
for _ in $(seq 100); do
    kill -0 "$demo_pid" 2> /dev/null || break
    sleep 0.1
done
kill -0 "$demo_pid" 2> /dev/null && fail "File > Exit did not end the demo"
wait "$demo_pid"
status=$?
demo_pid=
[ "$status" -eq 0 ] || fail "the demo ended with status $status"

echo "screenshots in $out"
echo "PASS"
