# Shell helpers for the programs that play the game in the browser through
# browser_driver.mjs (the web end-to-end test, the web frame benchmark).
# Sourced after x_helpers.sh and play_helpers.sh; the caller defines fail
# and work (a scratch folder). The game's keys and pictures (press,
# take_shot) go through the browser, so play_helpers.sh's screens and
# waits work as they do on an X display.

driver_pid=""

# start_driver PAGE_FOLDER NODE_FOLDER STDERR_FILE: the driver, in a process
# group of its own with its browser; false when it does not start.
start_driver() {
    coproc driver { exec setsid node "$(dirname "${BASH_SOURCE[0]}")/browser_driver.mjs" "$1" "$2" 2>"$3"; }
    driver_pid=$driver_PID
    # Copies of the coprocess's pipes, which subshells inherit.
    exec {to_driver}>&"${driver[1]}" {from_driver}<&"${driver[0]}"
    local ready
    read -r -t 120 ready page_address <&"$from_driver" && [ "$ready" = ready ]
}

# stop_driver: ends the driver, which ends its browser and its server;
# whatever of its group is left after 20 s goes by force.
stop_driver() {
    [ -n "$driver_pid" ] || return 0
    # A driver that ended at its start may have left no pipe to write to.
    [ -z "${to_driver:-}" ] || echo quit >&"$to_driver" 2>/dev/null
    local deadline=$(($(now_ms) + 20000))
    while kill -0 "$driver_pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.1; done
    kill -KILL -- -"$driver_pid" 2>/dev/null
    wait "$driver_pid" 2>/dev/null
    driver_pid=""
}

# say COMMAND...: one command to the driver; its answer's value in $answer.
say() {
    echo "$*" >&"$to_driver" || fail "the driver has gone ($*)"
    local reply
    read -r -t 90 reply <&"$from_driver" || fail "the driver did not answer: $*"
    answer=${reply#ok}
    answer=${answer# }
    [ "${reply%% *}" = ok ] || { echo "driver: $reply ($*)" >&2; return 1; }
}

press() { say press "$@" || fail "cannot press $*"; }
take_shot() { say shot "$work/shot.png"; }
page_state_is() { say state && [ "$answer" = "$1" ]; }
page_text_has() { say text "$1" && [[ "$answer" == *"$2"* ]]; }
