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
#     z, y and a are typed, and the high-score file holds "ZYA".
# Xorg needs root here; without it, or without the server, the test is
# skipped.
#
# usage: desktop_test.sh ZUB PLAY_FOLDER OUTPUT_FOLDER ZUBPACK
set -u

zub=$1
play=$2
out=$3
zubpack=$4
skip=77

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "desktop: $*"; }
skip_test() { echo "SKIP: $*"; exit $skip; }
# shellcheck source=../support/play_helpers.sh
. "$(dirname "$0")/../support/play_helpers.sh"

[ -x "$zub" ] || fail "no game binary at $zub"
[ -x "$zubpack" ] || fail "no zubpack at $zubpack"
if [ ! -f "$play/interface.zub" ] || ! ls "$play"/*.zbk >/dev/null 2>&1; then
    skip_test "no stock content in $play yet"
fi
[ "$(id -u)" -eq 0 ] || skip_test "Xorg with the dummy driver needs root"
for tool in Xorg xrandr setxkbmap xdotool xwininfo xprop import convert compare od cmp; do
    command -v "$tool" >/dev/null || skip_test "$tool is not installed"
done
ls /usr/lib/xorg/modules/drivers/dummy_drv.so >/dev/null 2>&1 || skip_test "no dummy video driver"

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xorg_pid=""
zub_pid=""
cleanup() {
    if [ -n "$zub_pid" ]; then
        kill -KILL "$zub_pid" 2>/dev/null
        wait "$zub_pid" 2>/dev/null
    fi
    if [ -n "$xorg_pid" ]; then
        kill "$xorg_pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$xorg_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$xorg_pid" 2>/dev/null
        wait "$xorg_pid" 2>/dev/null
    fi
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
for _ in $(seq 150); do
    [ -s "$work/display" ] && break
    kill -0 "$xorg_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    tail -n 5 "$work/xorg.out" "$work/xorg.log" 2>/dev/null
    skip_test "Xorg did not start"
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
for _ in $(seq 50); do xrandr >/dev/null 2>&1 && break; sleep 0.1; done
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
}
# Starts the game on the stock content and waits for its window (wid) in
# the 640x480 mode it switches to at start.
start_fullscreen() {
    start_game "$work/play" "$1"
    wid=$(find_window "$title")
    [ -n "$wid" ] || fail "the game window did not appear: $(cat "$out/$1.stderr")"
    wait_mode 640x480 || fail "the start left the screen at $(mode), 640x480 expected"
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
# The mean difference (0 to 1) between the screen and the start picture in
# a region WxH+X+Y; the screenshot stays in shot.png.
difference_to_start() {
    import -window root "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -crop "$1" +repage "$work/shot-part.png"
    convert "$work/start.jpg" -crop "$1" +repage "$work/start-part.png"
    compare -metric MAE "$work/shot-part.png" "$work/start-part.png" null: 2>&1 |
        sed -n 's/.*(\(.*\)).*/\1/p'
}
# Waits up to a minute for that difference in a region to be below (or
# above) 0.03; leaves the last one in difference.
wait_screen() {
    for _ in $(seq 120); do
        difference=$(difference_to_start "$1")
        if [ "$2" = below ]; then
            awk -v d="$difference" 'BEGIN { exit !(d < 0.03) }' && return 0
        else
            awk -v d="$difference" 'BEGIN { exit !(d > 0.03) }' && return 0
        fi
        sleep 0.5
    done
    return 1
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
"$zubpack" extract "$work/play/interface.zub" start.jpg -C "$work" >/dev/null ||
    fail "cannot extract start.jpg"

# ---------------------------------------------------------------------------
note "1: the start in fullscreen, SIGTERM at the prompt"
from_desktop
start_fullscreen start
xprop -id "$wid" _NET_WM_ICON | grep -qE 'Icon \(64 x 64\)|= 64, 64,' || fail "the window has no 64 x 64 icon"
geometry=$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = 640x480 ] || fail "the fullscreen client is $geometry, 640x480 expected"
# The bottom 20 rows of the screen against the start picture's, once shown.
convert "$work/start.jpg" -crop 640x20+0+460 +repage "$work/start-bottom.png"
bright=$(convert "$work/start-bottom.png" -format '%[fx:mean]' info:)
awk -v b="$bright" 'BEGIN { exit !(b > 0.05) }' || fail "start.jpg is black at the bottom: no check"
wait_screen 640x20+0+460 below || fail "the screen's bottom rows differ from start.jpg's by $difference"
note "bottom rows as start.jpg's (mean difference $difference)"
cp "$work/shot.png" "$out/01-start.png"
# The prompt, once the game is loaded: text left of where "Loading..." stood.
wait_screen 140x25+130+200 above || fail "the prompt never showed"
cp "$work/shot.png" "$out/01-prompt.png"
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
box=$(find_window "Fatal error")
[ -n "$box" ] || fail "no fatal box: $(cat "$out/fatal.stderr")"
[ "$(mode)" = 1280x1024 ] || fail "the fatal box is shown at $(mode), the desktop not given back"
import -window root "$out/03-fatal.png" 2>/dev/null
xdotool key --window "$box" Return
wait_end "the game did not end after its fatal box"
[ "$status" -eq 1 ] || fail "status $status after the fatal error, 1 expected"
desktop_back "a fatal error"
nothing_left "a fatal error"

# ---------------------------------------------------------------------------
note "4: SIGINT while the fatal box is up"
from_desktop
start_game "$work/empty" fatal-sigint
box=$(find_window "Fatal error")
[ -n "$box" ] || fail "no fatal box"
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
mkdir "$work/questions"
"$zubpack" extract "$work/play/$archive" question.txt -C "$work/questions" >/dev/null ||
    fail "cannot extract question.txt from $archive"
load_questions "$work/questions/question.txt"
start_fullscreen layout
enter_menu
press Return   # a new game of the first category
sleep 0.7
answer_ten_right
sleep 1
press z y a
sleep 0.5
import -window root "$out/05-name.png" 2>/dev/null
press Return
sleep 0.7
press Escape
sleep 0.5
press Down Down Down Return
wait_end "the game did not end through the quit entry"
setxkbmap us
[ "$status" -eq 0 ] || fail "status $status after quitting, 0 expected"
[ -f "$rank_file" ] || fail "no high-score file ${rank_file##*/}"
cp "$rank_file" "$out/"
rank_entries "$rank_file" >"$work/entries"
note "entries: $(tr '\n' ';' <"$work/entries")"
grep -q '^ZYA ' "$work/entries" || fail "the name typed as z, y, a is not ZYA in the table"
desktop_back "the layout game"

echo "PASS"
