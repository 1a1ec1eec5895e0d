# Shell helpers for the tests that run a program of ours on an X server:
# waiting for what can be watched up to a deadline, an Xvfb of the test's
# own, windows and their pictures, and ending what the test started.
# Sourced; the caller defines fail (which ends the test with its evidence).
#
# A wait never sleeps for a fixed time in place of watching: it polls what
# it waits for and, when the deadline passes, fails saying what that was.
# While watched_pid names a process, every wait also fails at once when
# that process ends.

watched_pid=""

# need_tools TOOL...: the test is skipped (status 77) when one is missing.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

# The time in milliseconds, for deadlines shorter than a second's grain.
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

# wait_for SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, up to
# SECONDS; fails naming WHAT when the deadline passes or the watched
# process ends first.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$(($(now_ms) + seconds * 1000))
    until "$@"; do
        if [ -n "$watched_pid" ] && ! kill -0 "$watched_pid" 2>/dev/null; then
            fail "the program ended while the test waited for $what"
        fi
        [ "$(now_ms)" -lt "$deadline" ] || fail "waited $seconds s for $what"
        sleep 0.1
    done
}

# end_process PID: asks it to end, gives it five seconds, then ends it by
# force; reaps it when it is a child of this shell.
end_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# start_xvfb FOLDER [SCREEN]: an Xvfb on a display number of its own
# choosing, its pid in xvfb_pid, DISPLAY set to it once it answers; its log
# in FOLDER. -noreset: a server resets when its last client leaves, and a
# client that comes meanwhile (a program just started, while the test's
# own xwininfo or xdotool has gone) finds no display or waits for ever.
server_answers() {
    [ -s "$1/display" ] && DISPLAY=":$(head -n1 "$1/display")" timeout 30 xwininfo -root >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$1/xvfb.log")"
    return 1
}
start_xvfb() {
    local folder=$1 screen=${2:-1280x1024x24}
    rm -f "$folder/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/xvfb.log" &
    xvfb_pid=$!
    wait_for 30 "Xvfb to answer" server_answers "$folder"
    export DISPLAY=":$(head -n1 "$folder/display")"
}

# start_display: an Xvfb of the test's own in $work when the caller gave no
# display.
start_display() { [ -n "${DISPLAY:-}" ] || start_xvfb "$work"; }

# The id of the shown window whose title is exactly TITLE, or nothing;
# xwininfo, since xdotool's search does not see the UTF-8 titles SDL sets.
# A window that is not viewable is passed over: SDL makes its window again
# (twice, at the game's start) when its renderer needs another kind, and the
# hidden windows it drops already have the title. Every call to the server
# has a time limit of its own: a server that stops answering fails the wait
# around it rather than hanging the test.
window_named() {
    local id
    for id in $(timeout 30 xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}'); do
        if timeout 30 xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
    done
}
has_window() { [ -n "$(window_named "$1")" ]; }

# wait_window TITLE: waits up to a minute for the window; its id in window.
# The id is kept from the look-up that found it: a second one can come back
# empty (xwininfo gives up its walk when a window goes while it looks).
found_window() { window=$(window_named "$1"); [ -n "$window" ]; }
wait_window() { wait_for 60 "the window \"$1\"" found_window "$1"; }

# window_shot ID FILE: the window's picture; false while it cannot be taken.
window_shot() {
    [ -n "$1" ] || fail "no window to take a picture of"
    timeout 30 import -window "$1" "$2" 2>/dev/null
}

# focus ID: gives the window the keyboard, and waits until it has it. A
# window takes the focus only while it is shown, which a program's window
# may not be yet, or not for a moment (the game's, while its fullscreen
# mode is tried at start): it is given again until it has it.
take_focus() {
    timeout 10 xdotool windowfocus "$1" 2>/dev/null
    [ "$(timeout 10 xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]
}
focus() {
    [ -n "$1" ] || fail "no window to give the focus to"
    wait_for 30 "the window $1 to take the focus" take_focus "$1"
}

# keep_last_picture FILE: for a failing test, its last picture of the
# screen ($work/shot.png, when it took one) kept as FILE and named on
# standard error.
keep_last_picture() {
    if [ -n "${work:-}" ] && [ -f "$work/shot.png" ]; then
        cp "$work/shot.png" "$1" && echo "the last picture: $1" >&2
    fi
}

# The number of colours in a picture.
colour_count() { identify -format '%k' "$1" 2>/dev/null; }

# shot_with_colours ID FILE COUNT: takes the window's picture and holds
# when it has at least COUNT colours, i.e. when something is drawn in it.
shot_with_colours() {
    window_shot "$1" "$2" || return 1
    local colours
    colours=$(colour_count "$2")
    [ "${colours:-0}" -ge "$3" ]
}

# difference FILE_A FILE_B GEOMETRY: the mean difference, 0 to 1, of two
# pictures in a region (WxH+X+Y).
difference() {
    compare -metric MAE "$1[$3]" "$2[$3]" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}
# below NUMBER LIMIT, above NUMBER LIMIT
below() { [ -n "$1" ] && awk -v d="$1" -v l="$2" 'BEGIN { exit !(d < l) }'; }
above() { [ -n "$1" ] && awk -v d="$1" -v l="$2" 'BEGIN { exit !(d > l) }'; }

# stop_xvfb: ends the test's Xvfb as a session's end does, and waits for it.
stop_xvfb() {
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}

# ended_with_display WHAT PID STDERR_FILE: the program PID, whose X server
# has just gone, ends within two seconds, with status 1 and one line on
# standard error that says the display was lost.
ended_with_display() {
    local what=$1 pid=$2 log=$3 status deadline=$(($(now_ms) + 2000))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "$what: still running two seconds after the X server went away"
        sleep 0.02
    done
    wait "$pid"
    status=$?
    [ "$status" -eq 1 ] || fail "$what: status $status after the X server went away, 1 expected"
    [ "$(grep -c '^Display lost: ' "$log")" -eq 1 ] ||
        fail "$what: standard error has not one line saying the display was lost: $(cat "$log")"
    echo "$what: ended with status 1: $(grep '^Display lost: ' "$log")"
}
