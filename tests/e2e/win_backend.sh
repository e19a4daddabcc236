#!/usr/bin/env bash
# The Win32 back end's own tests (the win64 GoogleTest program) under Wine.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin

win_tests=$(dirname "$PLAYER")/tests/win/win_tests.exe
if [ -f "$win_tests" ]; then
    # The program finds its fixtures beside itself.
    (cd "$(dirname "$win_tests")" && "$WINE" "$win_tests" >"$E2E_WORK/win_tests.out" 2>&1)
    status=$?
    tr -d '\r' <"$E2E_WORK/win_tests.out" | grep -E '^\[ +(OK|FAILED|SKIPPED|PASSED) +\]|Failure|error' >&2
    check "the back end's tests pass under Wine" [ "$status" = 0 ]
else
    fail "no win_tests program at $win_tests"
fi
e2e_end
