#!/usr/bin/env bash
# The game on a real X server whose modes switch: Xorg with the dummy video
# driver, a desktop at 1280x1024 that also offers 800x600 and 640x480. From
# that desktop, each time:
#  1. the start switches to 640x480, the window shows the game's icon and
#     its client is the whole mode: the screen's bottom rows show the start
#     picture's bottom rows; SIGTERM at the prompt ends the game (status 0)
#     and the desktop is back at 1280x1024;
#  2. Quit from the menu ends it (status 0), the desktop back;
#  3. a fatal error (an empty folder) ends it with status 1 once its box is
#     closed, the desktop back;
#  4. SIGINT while the fatal box is up ends it with status 1, box and all;
#  5. with the German layout a game is played to the name entry, the keys
#     z, y and a are typed, and the high-score file holds "ZYA";
#  6. Xorg ended under the game in fullscreen ends it within two seconds,
#     status 1, saying the display was lost.
# Xorg needs root here; without it, or without the server, the test is
# skipped.
#
# usage: desktop_test.sh ZUB PLAY_FOLDER OUTPUT_FOLDER ZUBPACK SCREEN_PLACES GAME_RULES
set -u

zub=$1
play=$2
out=$3
zubpack=$4
screen_places=$5
game_rules=$6
skip=77

fail() {
    echo "FAIL: $*" >&2
    keep_last_picture "$out/failure.png"
    exit 1
}
note() { echo "desktop: $*"; }
skip_test() { echo "SKIP: $*"; exit $skip; }
here=$(dirname "$0")
# shellcheck source=../support/x_helpers.sh
. "$here/../support/x_helpers.sh"
# shellcheck source=../support/play_helpers.sh
. "$here/../support/play_helpers.sh"

[ -x "$zub" ] || fail "no game binary at $zub"
[ -x "$zubpack" ] || fail "no zubpack at $zubpack"
need_stock_content "$play"
[ "$(id -u)" -eq 0 ] || skip_test "Xorg with the dummy driver needs root"
need_tools Xorg xrandr setxkbmap xdotool xwininfo xprop import convert compare
ls /usr/lib/xorg/modules/drivers/dummy_drv.so >/dev/null 2>&1 || skip_test "no dummy video driver"

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xorg_pid=""
zub_pid=""
cleanup() {
    end_process "$zub_pid"
    end_process "$xorg_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

cat >"$work/xorg.conf" <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 32768
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
    Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
    Modeline "640x480" 25.18 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024" "800x600" "640x480"
        Virtual 1280 1024
    EndSubSection
EndSection
CONF
mkdir "$work/xorg.conf.d"

# A free display number of the server's own choice, no VT of its own, no
# reset when the last game leaves.
Xorg -displayfd 3 -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" \
    -logfile "$work/xorg.log" -noreset -nolisten tcp -novtswitch -sharevts \
    3>"$work/display" >"$work/xorg.out" 2>&1 &
xorg_pid=$!
# A server that cannot run here ends at once: that is a skip. One that runs
# but does not get ready within a minute is a failure.
xorg_ready() {
    [ -s "$work/display" ] && return 0
    if ! kill -0 "$xorg_pid" 2>/dev/null; then
        tail -n 5 "$work/xorg.out" "$work/xorg.log" 2>/dev/null
        xorg_pid=""
        skip_test "Xorg did not start"
    fi
    return 1
}
wait_for 60 "Xorg to start" xorg_ready
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
xrandr_answers() { xrandr >/dev/null 2>&1; }
wait_for 30 "Xorg to answer xrandr" xrandr_answers
note "Xorg on display $DISPLAY"

# The screen's current mode, e.g. 1280x1024.
mode() { xrandr 2>/dev/null | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
# Waits up to ten seconds for the screen to run that mode.
wait_mode() {
    for _ in $(seq 100); do [ "$(mode)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
from_desktop() {
    xrandr -s 1280x1024
    wait_mode 1280x1024 || fail "the desktop cannot be set to 1280x1024"
}
# Starts the game in a folder: standard output and error into out/NAME.*.
# The quit signals are given back their default, which a background job of
# a script lacks for SIGINT.
start_game() {
    (cd "$1" && exec env --default-signal=INT,TERM "$zub") >"$out/$2.stdout" 2>"$out/$2.stderr" &
    zub_pid=$!
    watched_pid=$zub_pid
}
# Starts the game on the stock content and waits for its window (wid) in
# the 640x480 mode it switches to at start.
start_fullscreen() {
    start_game "$work/play" "$1"
    wait_window "$title"; wid=$window
    wait_mode 640x480 || fail "the start left the screen at $(mode), 640x480 expected"
    focus "$wid"
}
desktop_back() {
    wait_mode 1280x1024 || fail "$1: the desktop stays at $(mode)"
}
# Waits up to five seconds for the server to drop the ended game's windows.
nothing_left() {
    local left
    for _ in $(seq 50); do
        left=$(xwininfo -root -tree | grep -cF -e "\"$title\"" -e '"Fatal error"')
        [ "$left" -eq 0 ] && return 0
        sleep 0.1
    done
    fail "$1: $left windows of the game are left: $(xwininfo -root -tree | grep -F '"')"
}

mkdir "$work/play" "$work/empty"
cp "$play/interface.zub" "$play"/*.zbk "$work/play/"
load_screens "$zubpack" "$screen_places" "$work/play/interface.zub"
use_game_rules "$game_rules"

# ---------------------------------------------------------------------------
note "1: the start in fullscreen, SIGTERM at the prompt"
from_desktop
start_fullscreen start
xprop -id "$wid" _NET_WM_ICON | grep -qE 'Icon \(64 x 64\)|= 64, 64,' || fail "the window has no 64 x 64 icon"
geometry=$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = 640x480 ] || fail "the fullscreen client is $geometry, 640x480 expected"
# The whole screen is the start picture: its bottom rows too.
convert "$screens/start.jpg" -crop 640x20+0+460 +repage "$work/start-bottom.png"
bright=$(convert "$work/start-bottom.png" -format '%[fx:mean]' info:)
awk -v b="$bright" 'BEGIN { exit !(b > 0.05) }' || fail "start.jpg is black at the bottom: no check"
shot_of=root
wait_screen "the start picture on the whole screen" start_picture
shows_exactly start.jpg 640x20+0+460 || fail "the screen's bottom rows differ from start.jpg's"
cp "$work/shot.png" "$out/01-start.png"
wait_screen "the prompt" start_prompt
cp "$work/shot.png" "$out/01-prompt.png"
shot_of=""
kill -TERM "$zub_pid"
wait_end "SIGTERM at the prompt did not end the game"
[ "$status" -eq 0 ] || fail "status $status after SIGTERM at the prompt, 0 expected"
desktop_back "SIGTERM at the prompt"
nothing_left "SIGTERM at the prompt"
grep -q "ALSA lib" "$out/start.stderr" && fail "the sound library's messages reach the terminal"

# ---------------------------------------------------------------------------
note "2: Quit from the menu"
from_desktop
start_fullscreen quit
enter_menu
press Down Down Down Return
wait_end "Quit did not end the game"
[ "$status" -eq 0 ] || fail "status $status after Quit, 0 expected"
desktop_back "Quit"
nothing_left "Quit"

# ---------------------------------------------------------------------------
note "3: a fatal error, its box closed"
from_desktop
start_game "$work/empty" fatal
wait_window "Fatal error"; box=$window
[ "$(mode)" = 1280x1024 ] || fail "the fatal box is shown at $(mode), the desktop not given back"
wait_for 30 "the fatal box to be drawn" shot_with_colours "$box" "$work/box.png" 2
window_shot root "$out/03-fatal.png"
xdotool key --window "$box" Return
wait_end "the game did not end after its fatal box"
[ "$status" -eq 1 ] || fail "status $status after the fatal error, 1 expected"
desktop_back "a fatal error"
nothing_left "a fatal error"

# ---------------------------------------------------------------------------
note "4: SIGINT while the fatal box is up"
from_desktop
start_game "$work/empty" fatal-sigint
wait_window "Fatal error"
kill -INT "$zub_pid"
wait_end "SIGINT did not end the game during its fatal box"
[ "$status" -eq 1 ] || fail "status $status after SIGINT during the fatal box, 1 expected"
desktop_back "SIGINT during the fatal box"
nothing_left "SIGINT during the fatal box"

# ---------------------------------------------------------------------------
note "5: a name typed on the German layout"
from_desktop
setxkbmap de || fail "setxkbmap de failed"
mapfile -t archives < <(cd "$work/play" && LC_ALL=C ls -1 -- *.zbk)
archive=${archives[0]}
rank_file="$work/play/${archive%.*}.zbh"
deal_from "$work/play/$archive"
start_fullscreen layout
enter_menu
press Return   # a new game of the first category
wait_screen "the first question" game_screen
answer_ten_right
wait_screen "the score screen" score_screen
cp "$work/shot.png" "$work/score.png"
press z y a
wait_screen "the typed name on the score screen" name_changed "$work/score.png"
cp "$work/shot.png" "$out/05-name.png"
press Return
wait_screen "the high-score table" high_score_screen
press Escape
wait_screen "the menu again" menu_screen
press Down Down Down Return
wait_end "the game did not end through the quit entry"
setxkbmap us
[ "$status" -eq 0 ] || fail "status $status after quitting, 0 expected"
[ -f "$rank_file" ] || fail "no high-score file ${rank_file##*/}"
cp "$rank_file" "$out/"
rank_entries "$rank_file" >"$work/entries"
note "entries: $(tr '\n' ';' <"$work/entries")"
grep -q $'^ZYA\t' "$work/entries" || fail "the name typed as z, y, a is not ZYA in the table"
desktop_back "the layout game"

# ---------------------------------------------------------------------------
note "6: the X server ended under the game in fullscreen"
from_desktop
start_fullscreen display-lost
enter_menu
watched_pid=""
kill -TERM "$xorg_pid"
wait "$xorg_pid" 2>/dev/null
xorg_pid=""
ended_with_display "the game in fullscreen" "$zub_pid" "$out/display-lost.stderr"
zub_pid=""

echo "PASS"
