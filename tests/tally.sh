# shellcheck shell=bash
# The tally of a shell suite's checks: a PASS or FAIL line on stderr for each, counted, and
# the closing line "N passed, N failed".
PASSED=0
FAILED=0

log() { printf '%s\n' "$*" >&2; }
pass() { PASSED=$((PASSED + 1)); log "PASS $*"; }
fail() { FAILED=$((FAILED + 1)); log "FAIL $*"; }
check() {  # check NAME COMMAND...: passes when the command succeeds
    local name=$1; shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}
# tally: prints the closing line; fails when a check failed or none ran.
tally() {
    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ] && [ "$PASSED" -gt 0 ]
}
