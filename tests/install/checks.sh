# The checks of the install tests, sourced by each: `fail` counts a failed
# check and goes on, `check` runs one, `finish` ends the test with its
# verdict.

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
check() {   # check DESCRIPTION COMMAND...
    local what=$1
    shift
    "$@" || fail "$what"
}
finish() {   # finish WHAT-PASSED
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "$1: all checks passed"
    exit 0
}
