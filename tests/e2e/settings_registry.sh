#!/usr/bin/env bash
# The settings store in the real registry under Wine: a save leaves four REG_SZ texts that
# `reg query` shows, and values planted with `reg add` (an empty text and numbers among
# them) read as the store's rules say, a number as its decimal text.
#
# Environment (all optional):
#   E2E_DISPLAY  X display number (as in lib.sh)
#   WINEPREFIX   Wine prefix (default /tmp/wine-settings); made if missing
#   WIN_TESTS    the win64 GoogleTest program (default build/win64/tests/win/win_tests.exe)
set -u

export WINEPREFIX=${WINEPREFIX:-/tmp/wine-settings${E2E_DISPLAY:+-$E2E_DISPLAY}}
source "$(dirname "$0")/lib.sh"
WIN_TESTS=${WIN_TESTS:-$E2E_ROOT/build/win64/tests/win/win_tests.exe}
WORK=$E2E_WORK
e2e_begin

if [ ! -f "$WIN_TESTS" ]; then
    fail "no win_tests at $WIN_TESTS (build the win64 preset first)"
    e2e_end
    exit
fi

# win_tests NAME FILTER [VAR=VALUE...]: runs the tests of FILTER; passes when all of them ran
# and passed (a skipped test is a failure here).
win_tests() {
    local name=$1 filter=$2; shift 2
    env "$@" "$WINE" "$WIN_TESTS" --gtest_filter="$filter" >"$WORK/gtest.out" 2>&1
    local status=$?
    tr -d '\r' <"$WORK/gtest.out" >"$WORK/gtest.txt"
    if [ $status -eq 0 ] && grep -q '^\[  PASSED  \]' "$WORK/gtest.txt" &&
        ! grep -q '^\[  SKIPPED \]' "$WORK/gtest.txt"; then
        pass "$name"
    else
        fail "$name (status $status)"
        grep -E '^\[  (FAILED|SKIPPED) |Failure|Expected|Which is|actual' "$WORK/gtest.txt" | head -n 20 >&2
    fi
}

reg() { "$WINE" reg "$@" >"$WORK/reg.out" 2>&1; local s=$?; tr -d '\r' <"$WORK/reg.out" >"$WORK/reg.txt"; return $s; }

# shows NAME TYPE [DATA]: the last `reg query` listed the value with that type and data.
shows() {
    local line
    line=$(grep -E "^ +$1 +$2( |$)" "$WORK/reg.txt" | sed -E "s/^ +$1 +$2 *//")
    if grep -qE "^ +$1 +$2( |$)" "$WORK/reg.txt" && [ "$line" = "${3:-}" ]; then
        pass "reg query shows $1 $2 \"${3:-}\""
    else
        fail "reg query: $1 is not $2 \"${3:-}\""
        cat "$WORK/reg.txt" >&2
    fi
}

reg delete "$PRODUCT_KEY" /f

win_tests "a save writes the four options" 'SettingsRegistryWrite.*'
if reg query "$OPTIONS"; then
    shows Moving REG_SZ 1
    shows Stretch REG_SZ 0
    shows Reverse REG_SZ 1
    shows Speed REG_SZ 75
else
    fail "reg query found no Options key"
fi

planted=1
reg add "$OPTIONS" /v Moving /t REG_DWORD /d 1 /f || planted=0
reg add "$OPTIONS" /v Stretch /t REG_SZ /d "" /f || planted=0
reg add "$OPTIONS" /v Reverse /t REG_SZ /d TRUE /f || planted=0
reg add "$OPTIONS" /v Speed /t REG_SZ /d 150.5 /f || planted=0
if [ $planted -eq 1 ] && reg query "$OPTIONS"; then
    shows Moving REG_DWORD 0x1
    shows Stretch REG_SZ
    win_tests "planted values read as the store's rules say" 'SettingsRegistryPlanted.ReadsWhatRegAddPlanted' \
        LUMENWEAVE_PLANTED_SETTINGS=1
else
    fail "reg add could not plant the values"
fi

# Numbers, as a .reg file or a policy would store them, read as their decimal texts.
planted=1
reg add "$OPTIONS" /v Moving /t REG_DWORD /d 0 /f || planted=0
reg add "$OPTIONS" /v Stretch /t REG_DWORD_BIG_ENDIAN /d 1 /f || planted=0
reg add "$OPTIONS" /v Speed /t REG_DWORD /d 100 /f || planted=0
if [ $planted -eq 1 ] && reg query "$OPTIONS"; then
    shows Speed REG_DWORD 0x64
    win_tests "planted numbers read as their decimal texts" 'SettingsRegistryPlanted.ReadsNumbersThatRegAddPlanted' \
        LUMENWEAVE_PLANTED_NUMBERS=1
else
    fail "reg add could not plant the numbers"
fi

win_tests "raw values, password setting, cursor and saver flag" \
    'SettingsRegistryRaw.*:PasswordSettingTest.*:CursorService.*:SaverFlagService.*'

e2e_end
