# Shell helpers for the tests that run Windows programs of the build under
# Wine in an X display, over those of x_helpers.sh (the waits, the display,
# watched_pid) and play_helpers.sh, which it sources. Sourced; the caller
# defines fail. WINEPREFIX names the test run's prefix.

# shellcheck source=x_helpers.sh
. "$(dirname "${BASH_SOURCE[0]}")/x_helpers.sh"
# shellcheck source=play_helpers.sh
. "$(dirname "${BASH_SOURCE[0]}")/play_helpers.sh"
# shellcheck source=wine_locale.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_locale.sh"

xvfb_pid=""

# Wine quiet, offering no downloads, in a UTF-8 locale; SDL's no-sound
# driver, as the test machine has no sound card.
wine_environment() {
    [ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set"
    wine_utf8_locale
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy
}

# The test's scratch folder in work, the traps that end what it starts
# however it ends, and its display (start_display), made before any Wine
# program: the prefix's desktop process takes the display of the first, and
# a window of a later program shows only on that one.
begin_wine_test() {
    work=$(mktemp -d)
    trap end_wine_test EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    start_display
}

# Ends every Wine process of the prefix and the test's own X server, and
# removes the scratch folder: the trap of every test that starts Wine.
end_wine_test() {
    [ -n "$watched_pid" ] && kill "$watched_pid" 2>/dev/null
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}

# window_of TITLE: true when a shown window has exactly this title; its id,
# width and height in wid, width and height.
window_of() {
    local info
    wid=$(window_named "$1")
    [ -n "$wid" ] || return 1
    info=$(timeout 30 xwininfo -id "$wid" 2>/dev/null) || return 1
    width=$(echo "$info" | awk '/Width:/ {print $2}')
    height=$(echo "$info" | awk '/Height:/ {print $2}')
    [ -n "$width" ] && [ -n "$height" ]
}

# The screen's picture as raw bytes in $work/NAME.rgb; whether the screen
# now differs from, or equals, an earlier one.
grab_screen() { timeout 30 import -window root -depth 8 rgb:"$work/$1.rgb" 2>/dev/null; }
changed_from() { grab_screen now && ! cmp -s "$work/now.rgb" "$work/$1.rgb"; }
same_as() { grab_screen now && cmp -s "$work/now.rgb" "$work/$1.rgb"; }
