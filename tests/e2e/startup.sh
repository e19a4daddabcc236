#!/usr/bin/env bash
# Start-up under Wine: command lines that must end at once and quietly.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin

# expect_quiet_exit NAME STATUS ARGS...: the player ends by itself with STATUS, no window
# shown. ARGS starting with "cmd" run that command instead of the player.
expect_quiet_exit() {
    local name=$1 expected=$2; shift 2
    if [ "${1:-}" = cmd ]; then start_player "$@"; else start_player "$PLAYER" "$@"; fi
    local status
    status=$(wait_player 20)
    if [ "$status" = running ]; then
        fail "$name: still running"
    elif [ "$expected" = nonzero ] && [ "$status" != 0 ]; then
        pass "$name (status $status)"
    elif [ "$status" = "$expected" ]; then
        pass "$name (status $status)"
    else
        fail "$name: status $status, expected $expected"
    fi
    stop_player
}

expect_quiet_exit '"/x" does nothing' 0 /x
expect_quiet_exit '"s" alone does nothing' 0 s
expect_quiet_exit '"/a" ends quietly' 0 /a
expect_quiet_exit '"/p 0" is a failed attach' nonzero /p 0
expect_quiet_exit '"/p" without a number is a failed attach' nonzero /p
expect_quiet_exit '"/p" naming no window is a failed attach' nonzero /p 99999
expect_quiet_exit '"/p" out of the 32-bit range is a failed attach' nonzero /p 99999999999
# A tab between the program and its switch separates like a blank. cmd hands the line on
# as typed, where wine64 itself would quote an argument that holds a tab.
expect_quiet_exit '"<tab>/p 0" is a failed attach' 1 cmd /c "Z:${PLAYER//\//\\}	/p 0"
check "no window was left on the display" bash -c '! xdotool search --onlyvisible --name "." >/dev/null 2>&1'
check "no player process left" no_player_left

e2e_end
