#!/usr/bin/env bash
# The framework demo, vuvedemo.exe, under Wine in an X display of its own:
# its menu is the system's menu bar above the 640 x 480 client area; the
# log window is opened from the keyboard (Alt+V, L, S), the File menu with
# a mouse click on the bar, and the demo ends through File > Exit with
# status 0. A picture of the open menu goes to the output folder.
#
# usage: menu_wine_test.sh VUVEDEMO_EXE DLL_FOLDER OUTPUT_FOLDER
# WINEPREFIX names the test run's prefix; every Wine process this test
# starts ends with it (wineserver -k), however the test ends.
set -u

demo=$1
dlls=$2
out=$3

fail() { echo "FAIL: $*" >&2; timeout 30 import -window root "$out/failure.png" 2>/dev/null; exit 1; }
for tool in wine wineserver Xvfb xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# wait_until SECONDS WHAT COMMAND...: polls COMMAND up to the deadline.
wait_until() {
    local seconds=$1 what=$2
    local deadline=$((SECONDS + seconds))
    shift 2
    until "$@"; do
        [ -n "$demo_pid" ] && ! kill -0 "$demo_pid" 2>/dev/null && fail "the demo ended while waiting for $what"
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $seconds s for $what"
        sleep 0.1
    done
}
# window_of TITLE: its id and size in wid, width, height.
window_of() {
    local line
    line=$(timeout 30 xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | head -n1)
    [ -n "$line" ] || return 1
    wid=$(echo "$line" | awk '{print $1}')
    read -r width height < <(echo "$line" | sed -n 's/.* \([0-9]*\)x\([0-9]*\)+.*/\1 \2/p')
}
grab() { timeout 30 import -window root -depth 8 rgb:"$work/$1.rgb" 2>/dev/null; }
changed_from() { grab now && ! cmp -s "$work/now.rgb" "$work/$1.rgb"; }

cp "$demo" "$dlls"/*.dll "$work/"
wine "$work/${demo##*/}" >"$out/demo.stdout" 2>"$out/demo.stderr" &
demo_pid=$!
# The bar lies outside the client area, which stays 640 x 480.
with_bar() { window_of "VUVEVODIRO demo" && [ "$height" -gt 480 ]; }
wait_until 120 "the demo's window with its menu bar" with_bar
[ "$width" -eq 640 ] && [ "$height" -lt 520 ] ||
    fail "the window is ${width}x$height: 640 x 480 and a menu bar expected"
bar=$((height - 480))
timeout 30 xdotool windowfocus --sync "$wid" 2>/dev/null || true

# Alt+V opens the VuveVodiro menu, L its Logging submenu, S shows the log window.
grab closed
xdotool key alt+v
wait_until 10 "the VuveVodiro menu to open" changed_from closed
timeout 30 import -window root "$out/menu-open.png" 2>/dev/null
xdotool key l s
wait_until 10 "the log window" window_of "Logging your application huh :)"

# A click on File opens its menu; Exit is its second item.
window_of "VUVEVODIRO demo"
grab before
xdotool mousemove --window "$wid" 12 $((bar / 2)) click 1
wait_until 10 "the File menu to open" changed_from before
timeout 30 import -window root "$out/file-menu.png" 2>/dev/null
xdotool mousemove --window "$wid" 30 $((bar + bar * 3 / 2 + 2)) click 1
for _ in $(seq 100); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo_pid" 2>/dev/null && fail "the demo did not end through File > Exit"
wait "$demo_pid"
status=$?
demo_pid=""
[ "$status" -eq 0 ] || fail "status $status after File > Exit, 0 expected"
echo "PASS"
