#!/usr/bin/env bash
# Soak run: the full-screen moving show at Speed 150 under Wine for MINUTES (default 10), with
# the player's memory (VmRSS, VmHWM), open file descriptors and its Windows handle, GDI and
# USER object counts (tests/e2e/host/object_counts.cpp) sampled after the load, every minute
# and at the end. The counts must not grow; memory may move by at most SOAK_RSS_SLACK_KB
# (default 1024) between start and end. Wine answers GetGuiResources with "not implemented"
# and GetProcessHandleCount with 0, so the counts compared there are the system's handle
# list, the process's GDI handle table and its windows.
# Usage: bench/soak.sh [MINUTES]   (not part of the test run: it takes as long as it says)
set -u
cd "$(dirname "$0")/.."
E2E_DISPLAY=${E2E_DISPLAY:-45}
export WINEPREFIX=${WINEPREFIX:-/tmp/wine-soak}
source tests/e2e/lib.sh
minutes=${1:-10}
slack_kb=${SOAK_RSS_SLACK_KB:-1024}
counts_exe=$(dirname "$PLAYER")/object_counts.exe
[ -f "$counts_exe" ] || { log "missing $counts_exe: build the win64 preset"; exit 2; }
e2e_begin

frames=$E2E_WORK/frames
make_show_frames "$frames"
saver=$E2E_WORK/soak.scr
"$SCRPACK" pack -o "$saver" --template "$PLAYER" "$frames"/*.jpg >/dev/null

OPTIONS='HKCU\Software\Lumenweave ScreenSaver\Options'
reg_add "$OPTIONS" /v Moving /t REG_SZ /d 1
reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 0
reg_add "$OPTIONS" /v Reverse /t REG_SZ /d 1
reg_add "$OPTIONS" /v Speed /t REG_SZ /d 150

status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
# The figures sampled, in order: memory from /proc, then what object_counts.exe prints.
# cpu_s, the player's CPU time so far, shows that it was at work; it is not compared.
FIGURES=(cpu_s VmRSS_kB VmHWM_kB fds handles handles_list gdi user gdi_table windows)
declare -A START END
# sample LABEL INTO: one line of figures into the associative array named INTO.
sample() {
    local -n into=$2
    local pid field
    pid=$(player_pids | head -n 1)
    [ -n "$pid" ] || { log "$1: the player is not running"; return 1; }
    into[VmRSS_kB]=$(status_kb "$pid" VmRSS)
    into[VmHWM_kB]=$(status_kb "$pid" VmHWM)
    into[fds]=$(ls "/proc/$pid/fd" | wc -l)
    into[cpu_s]=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%.1f", ($14 + $15) / hz }' "/proc/$pid/stat")
    "$WINE" "$counts_exe" soak.scr >"$E2E_WORK/counts.out" 2>&1
    for field in $(tr -d '\r' <"$E2E_WORK/counts.out" | grep '^pid=' | head -n 1); do
        into[${field%%=*}]=${field#*=}
    done
    local line="$1:" name
    for name in "${FIGURES[@]}"; do line+=" $name=${into[$name]:-?}"; done
    log "$line"
}

xdotool mousemove 0 0
start_player "$saver" /s
wait_window "Lumenweave ScreenSaver" 30 >/dev/null || { fail "the show's window appears"; e2e_end; exit 1; }
sleep 5  # past the load and the first ticks
log "soak: $minutes minute(s) of the moving show at Speed 150, 15 frames of 187 x 199"
sample start START || { fail "sample at the start"; e2e_end; exit 1; }
for minute in $(seq 1 "$minutes"); do
    sleep 60
    [ "$(wait_player 0)" = running ] || break
    sample "minute $minute" END || break
done

check "the show ran for $minutes minute(s) without ending" [ "$(wait_player 0)" = running ]
screenshot "$E2E_WORK/end-1.png"; sleep 0.5; screenshot "$E2E_WORK/end-2.png"
check "the show still moves at the end" \
    [ "$(compare -metric AE "$E2E_WORK/end-1.png" "$E2E_WORK/end-2.png" null: 2>&1)" != 0 ]
stop_player

printf '%-13s %22s %22s\n' figure start end >&2
for name in "${FIGURES[@]}"; do
    printf '%-13s %22s %22s\n' "$name" "${START[$name]:-?}" "${END[$name]:-?}" >&2
done
for name in VmRSS_kB VmHWM_kB; do
    check "$name grew by at most $slack_kb kB (${START[$name]} -> ${END[$name]:-?})" \
        [ $(( ${END[$name]:-999999999} - ${START[$name]} )) -le "$slack_kb" ]
done
# A count that Wine does not give reads "unavailable-...": shown above, not compared.
for name in fds handles handles_list gdi user gdi_table windows; do
    if [[ ${START[$name]:-} =~ ^[0-9]+$ ]]; then
        check "$name did not grow (${START[$name]} -> ${END[$name]:-?})" \
            [ "${END[$name]:-999999999}" -le "${START[$name]}" ]
    else
        log "NOTE $name: not given by this system (${START[$name]:-?})"
    fi
done
e2e_end
