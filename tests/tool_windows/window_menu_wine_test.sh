#!/usr/bin/env bash
# The framework demo, vuvedemo.exe, under Wine in an X display of its own:
# its menu is the system's menu bar above the 640 x 480 client area; the
# log window is opened from the keyboard (Alt+V, L, S), the File menu with
# a mouse click on the bar, and the demo ends through File > Exit with
# status 0. A picture of the open menu goes to the output folder.
#
# usage: window_menu_wine_test.sh VUVEDEMO_EXE DLL_FOLDER OUTPUT_FOLDER
# WINEPREFIX names the test run's prefix; every Wine process this test
# starts ends with it (wineserver -k), however the test ends.
set -u

demo=$1
dlls=$2
out=$3

fail() { echo "FAIL: $*" >&2; timeout 30 import -window root "$out/failure.png" 2>/dev/null; exit 1; }
# shellcheck source=../support/wine_helpers.sh
. "$(dirname "$0")/../support/wine_helpers.sh"
need_tools wine wineserver Xvfb xdotool xwininfo import
wine_environment

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap end_wine_test EXIT
unset DISPLAY   # a display of its own, on which nothing else draws
start_display

cp "$demo" "$dlls"/*.dll "$work/"
wine "$work/${demo##*/}" >"$out/demo.stdout" 2>"$out/demo.stderr" &
watched_pid=$!
# The bar lies outside the client area, which stays 640 x 480.
with_bar() { window_of "VUVEVODIRO demo" && [ "$height" -gt 480 ]; }
wait_for 120 "the demo's window with its menu bar" with_bar
[ "$width" -eq 640 ] && [ "$height" -lt 520 ] ||
    fail "the window is ${width}x$height: 640 x 480 and a menu bar expected"
bar=$((height - 480))
timeout 30 xdotool windowfocus --sync "$wid" 2>/dev/null || true

# Alt+V opens the VuveVodiro menu, L its Logging submenu, S shows the log window.
grab_screen closed
xdotool key alt+v
wait_for 10 "the VuveVodiro menu to open" changed_from closed
timeout 30 import -window root "$out/menu-open.png" 2>/dev/null
xdotool key l s
wait_for 10 "the log window" window_of "Logging your application huh :)"

# A click on File opens its menu; Exit is its second item.
window_of "VUVEVODIRO demo"
grab_screen before
xdotool mousemove --window "$wid" 12 $((bar / 2)) click 1
wait_for 10 "the File menu to open" changed_from before
timeout 30 import -window root "$out/file-menu.png" 2>/dev/null
xdotool mousemove --window "$wid" 30 $((bar + bar * 3 / 2 + 2)) click 1
demo_pid=$watched_pid
watched_pid=""
ended() { ! kill -0 "$demo_pid" 2>/dev/null; }
wait_for 10 "the demo to end through File > Exit" ended
wait "$demo_pid"
status=$?
[ "$status" -eq 0 ] || fail "status $status after File > Exit, 0 expected"
echo "PASS"
