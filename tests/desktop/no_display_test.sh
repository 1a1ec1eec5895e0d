#!/usr/bin/env bash
# The game without any display: it ends at once, status 1, saying so.
#
# usage: no_display_test.sh ZUB PLAY_FOLDER
set -u
zub=$1
play=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$zub" ] || fail "no game binary at $zub"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The stock content when there is some: the game must not load it first.
[ -d "$play" ] && cp "$play"/*.zub "$play"/*.zbk "$work/" 2>/dev/null

start=$(date +%s)
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout -s KILL 20 "$zub") \
    >"$work/stdout" 2>"$work/stderr"
status=$?
seconds=$(($(date +%s) - start))
[ "$status" -eq 137 ] && fail "the game ran on without a display"
[ "$status" -eq 1 ] || fail "status $status without a display, 1 expected: $(cat "$work/stderr")"
[ "$seconds" -le 5 ] || fail "the game took $seconds s to end"
grep -q "Fatal error: No display" "$work/stderr" ||
    fail "standard error does not name the missing display: $(cat "$work/stderr")"
echo "PASS: status 1 after $seconds s: $(grep 'No display' "$work/stderr")"
