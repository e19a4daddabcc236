#!/usr/bin/env bash
# CPU time of the full-screen show as a share of elapsed time, under Wine on a 1024 x 768
# virtual display: the moving show at Speed 150, the same stretched, and an idle show (one
# black frame, not moving) as the baseline, all measured in the same run.
# Usage: bench/show_cpu_share.sh [SECONDS]   (default 10)
set -u
cd "$(dirname "$0")/.."
E2E_DISPLAY=${E2E_DISPLAY:-48}
source tests/e2e/lib.sh
seconds=${1:-10}
e2e_begin

OPTIONS='HKCU\Software\Lumenweave ScreenSaver\Options'
frames=$E2E_WORK/frames
make_show_frames "$frames"
convert -size 187x199 xc:black -density 96 -units PixelsPerInch "$E2E_WORK/black.jpg"
"$SCRPACK" pack -o "$E2E_WORK/moving.scr" --template "$PLAYER" --hide-credit "$frames"/*.jpg >/dev/null
"$SCRPACK" pack -o "$E2E_WORK/idle.scr" --template "$PLAYER" --hide-credit "$E2E_WORK/black.jpg" >/dev/null

ticks=$(getconf CLK_TCK)
# measure NAME SAVER MOVING STRETCH: prints the player's CPU share over `seconds`.
measure() {
    reg_add "$OPTIONS" /v Moving /t REG_SZ /d "$3"
    reg_add "$OPTIONS" /v Stretch /t REG_SZ /d "$4"
    reg_add "$OPTIONS" /v Reverse /t REG_SZ /d 1
    reg_add "$OPTIONS" /v Speed /t REG_SZ /d 150
    xdotool mousemove 0 0
    start_player "$2" /s
    wait_window "Lumenweave ScreenSaver" 20 >/dev/null || { echo "$1: no window"; return; }
    sleep 2  # past the load
    local pid cpu0 cpu1 t0 t1
    pid=$(pgrep -f "$(basename "$2")" | head -n 1)
    cpu0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t0=$(date +%s.%N)
    sleep "$seconds"
    cpu1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t1=$(date +%s.%N)
    stop_player
    awk -v n="$1" -v c=$((cpu1 - cpu0)) -v hz="$ticks" -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%-26s CPU %6.2f s over %6.2f s = %5.1f%%\n", n, c / hz, b - a, 100 * c / hz / (b - a) }'
}

measure "moving, Speed 150" "$E2E_WORK/moving.scr" 1 0
measure "moving, stretched" "$E2E_WORK/moving.scr" 1 1
measure "idle (one black frame)" "$E2E_WORK/idle.scr" 0 0
e2e_end >/dev/null
