# Shared helpers for the end-to-end tests: the x86_64 player under Wine on a virtual X
# display. Source this file; call e2e_begin first and e2e_end last.
#
# Environment (all optional):
#   E2E_DISPLAY   X display number to use; an Xvfb is started on it if none runs. Without it
#                 the suite starts an Xvfb of its own on a display number that is free, so
#                 runs side by side (even in separate chroots) never share a screen
#   WINEPREFIX    Wine prefix (default /tmp/lumenweave-e2e, with -$E2E_DISPLAY when given);
#                 made if missing; suites of several monitors always make a fresh one
#   PLAYER        the padded x86_64 player (default build/win64/lumenweave.scr)
#   SCRPACK       the native packer (default build/native/scrpack)
#   E2E_MONITORS  1 in suites that need several monitors: the X server is then Xorg with the
#                 dummy video driver, whose outputs xrandr turns on and off, moves and resizes
#                 like real monitors (Xvfb has one fixed screen)

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The product's name, read from the one place the player takes it from: the show's caption
# and the registry key of the settings.
PRODUCT=$(sed -n 's/^#define LUMENWEAVE_PRODUCT_NAME "\(.*\)"$/\1/p' "$E2E_ROOT/common/product_info.h")
PRODUCT_KEY="HKCU\\Software\\$PRODUCT"
OPTIONS="$PRODUCT_KEY\\Options"
DESKTOP='HKCU\Control Panel\Desktop'
E2E_DISPLAY=${E2E_DISPLAY:-}
E2E_WORK=$(mktemp -d /tmp/lumenweave-e2e.XXXXXX)
# Wine keeps the monitors it last saw in the prefix and may start from those: a suite of
# several monitors makes a prefix of its own on the display it arranged.
if [ "${E2E_MONITORS:-0}" = 1 ]; then
    export WINEPREFIX=$E2E_WORK/prefix
else
    export WINEPREFIX=${WINEPREFIX:-/tmp/lumenweave-e2e${E2E_DISPLAY:+-$E2E_DISPLAY}}
fi
export WINEDEBUG=-all
# Wine maps file names beyond ASCII through the locale: without one (a bare machine's
# services run with none) it cannot open them. C.UTF-8 is always there on Debian.
export LC_ALL=C.UTF-8
# No Mono or Gecko installers: this machine has no network and the player needs neither.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
PLAYER=${PLAYER:-$E2E_ROOT/build/win64/lumenweave.scr}
SCRPACK=${SCRPACK:-$E2E_ROOT/build/native/scrpack}
source "$(dirname "${BASH_SOURCE[0]}")/../tally.sh"
source "$E2E_ROOT/scripts/x_display.sh"
PLAYER_PID=
PLAYER_STATUS=/dev/null

# e2e_begin [COMMAND...]: starts the display, runs the command on it (such as one that
# arranges monitors: Wine takes the arrangement it finds when its server starts), then Wine.
e2e_begin() {
    local server=(-l "$E2E_WORK/x.log")
    [ "${E2E_MONITORS:-0}" = 1 ] && server+=(-m "$E2E_WORK")
    [ -n "$E2E_DISPLAY" ] && server+=(-n "$E2E_DISPLAY")
    x_display_start "${server[@]}" || return 1
    [ $# -gt 0 ] && "$@"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        log "making the Wine prefix $WINEPREFIX"
        "$WINE" wineboot -i >"$E2E_WORK/wineboot.log" 2>&1
        "$WINESERVER" -w
    fi
    # The server stays up between cases, so each start is quick.
    "$WINESERVER" -p >/dev/null 2>&1
}

e2e_end() {
    stop_player
    "$WINESERVER" -k >/dev/null 2>&1
    x_display_stop
    rm -rf "$E2E_WORK"
    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
}

# start_player SAVER ARGS...: runs a saver (or the player) in the background. Its exit
# status lands in the file $PLAYER_STATUS when it ends.
E2E_STARTS=0
start_player() {
    local saver=$1; shift
    E2E_STARTS=$((E2E_STARTS + 1))
    PLAYER_STATUS=$E2E_WORK/status.$E2E_STARTS
    ( "$WINE" "$saver" "$@" >"$E2E_WORK/player.$E2E_STARTS.out" 2>&1; echo $? >"$PLAYER_STATUS" ) &
    PLAYER_PID=$!
}

# wait_player SECONDS: waits for the player to end; prints its exit status, or "running".
wait_player() {
    local deadline=$((SECONDS + $1))
    while [ ! -s "$PLAYER_STATUS" ]; do
        if [ $SECONDS -ge "$deadline" ]; then echo running; return 1; fi
        sleep 0.1
    done
    cat "$PLAYER_STATUS"
}

# stop_player: makes sure no process of the player is left behind.
stop_player() {
    # A player whose status is written has ended: it needs no time to go.
    if [ -n "$PLAYER_PID" ] && [ ! -s "$PLAYER_STATUS" ]; then
        pkill -P "$PLAYER_PID" 2>/dev/null
        kill "$PLAYER_PID" 2>/dev/null
        sleep 0.3
        pkill -9 -P "$PLAYER_PID" 2>/dev/null
    fi
    PLAYER_PID=
    local pid
    for pid in $(player_pids); do kill -9 "$pid" 2>/dev/null; done
    true
}

# check_single_show SAVER: while a show runs, a second "/s" must end at once, quietly, and
# leave the first show running.
check_single_show() {
    local first=$PLAYER_PID first_status=$PLAYER_STATUS
    start_player "$1" /s
    check "a second \"/s\" exits at once while a show runs" [ "$(wait_player 10)" = 0 ]
    PLAYER_PID=$first PLAYER_STATUS=$first_status
    check "the first show goes on" [ "$(wait_player 1)" = running ]
}

# check_movement_threshold X Y [WHERE]: the show has no reference point yet; a first movement
# to (X, Y) sets it, 5 more pixels to the right leave the show running, a 6th ends it.
check_movement_threshold() {
    local x=$1 y=$2 where=${3:-}
    xdotool mousemove "$x" "$y"
    sleep 0.5
    check "a first movement$where only sets the reference point" [ "$(wait_player 1)" = running ]
    xdotool mousemove $((x + 5)) "$y"
    sleep 0.5
    check "a movement of 5 pixels$where does not end the show" [ "$(wait_player 1)" = running ]
    xdotool mousemove $((x + 6)) "$y"
    check "a movement of 6 pixels$where ends the show" [ "$(wait_player 10)" = 0 ]
}

# player_pids: the processes of players running in this test's Wine prefix, on this root (a
# chroot on the same host sees the host's processes, and may use the same prefix path).
player_pids() {
    local pid root
    root=$(readlink /proc/self/root)
    for pid in $(pgrep -f '\.scr( |$)'); do
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] || continue
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
}

# no_player_left: true when no process of a player runs in this prefix.
no_player_left() { [ -z "$(player_pids)" ]; }

# wait_window NAME SECONDS: prints the X window id of a visible window with that name.
wait_window() {
    local deadline=$((SECONDS + $2)) id
    while [ $SECONDS -lt "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.2
    done
    return 1
}

screenshot() { import -display "$DISPLAY" -window root "$1" 2>/dev/null; }

# pixel FILE X Y: prints the pixel as "R,G,B" (0..255).
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# is_black FILE X Y
is_black() { [ "$(pixel "$@")" = "0,0,0" ]; }

# region_colours FILE WxH+X+Y: prints the number of distinct colours in a region.
region_colours() { convert "$1" -crop "$2" +repage -format '%k' info:; }

# region_has_white FILE WxH+X+Y: true when any pixel in the region is nearly white.
region_has_white() {
    local max
    max=$(convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:int(255*maxima)]' info:)
    [ "$max" -ge 200 ]
}

# focus_and_key WINDOW KEY...: sends keys to a Wine window (Xvfb has no window manager).
focus_and_key() {
    local window=$1; shift
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --window "$window" "$@"
}

reg_query() { "$WINE" reg query "$@" >"$E2E_WORK/reg.out" 2>&1; cat "$E2E_WORK/reg.out"; }
reg_add() { "$WINE" reg add "$@" /f >"$E2E_WORK/reg.out" 2>&1; }
# stored_options: the four options as "Moving=… Stretch=… Reverse=… Speed=…", or "none".
stored_options() {
    local values
    values=$(reg_query "$OPTIONS" | tr -d '\r' |
        awk '$2 == "REG_SZ" { v[$1] = $3 } END {
            if (length(v)) printf "Moving=%s Stretch=%s Reverse=%s Speed=%s", v["Moving"], v["Stretch"], v["Reverse"], v["Speed"] }')
    echo "${values:-none}"
}
reg_delete_options() {
    "$WINE" reg delete "$PRODUCT_KEY" /f >"$E2E_WORK/reg.out" 2>&1
    true
}

# ---- Several monitors (suites with E2E_MONITORS=1) ----

# randr ARGS...: changes the outputs, then has the server probe them again, without which
# what a client reads next may still be the old arrangement.
randr() { xrandr "$@" && xrandr -q >/dev/null; }

# wine_sees LIST: Windows reports these monitors (as tests/e2e/host/monitor_list prints them).
MONITOR_LIST=$(dirname "$PLAYER")/monitor_list.exe
wine_sees() {
    "$WINE" "$MONITOR_LIST" >"$E2E_WORK/monitors.out" 2>&1
    [ "$(tr -d '\r' <"$E2E_WORK/monitors.out")" = "$1" ]
}

# frame_on_primary SHOT: where the frame lies inside the primary monitor, as WxH+X+Y.
frame_on_primary() {
    local place
    place=$(xrandr | grep -oE ' primary [0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | cut -d' ' -f3)
    convert "$1" -crop "$place" +repage -fuzz 12% -trim -format '%wx%h%O' info:
}

# player_windows SAVER_NAME: the sizes and places of the saver's windows that X shows, one a
# line (Wine's 1 x 1 helper windows left out).
player_windows() {
    xwininfo -root -children | grep "\"$1\"" | grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' \
        | grep -v '^1x1+' | sort
}

# all_black SHOT WxH+X+Y: every pixel of the region is black.
all_black() {
    local brightest
    brightest=$(convert "$1" -crop "$2" +repage -fuzz 2% -fill white +opaque black \
        -format '%[fx:int(255*maxima)]' info:)
    [ "$brightest" = 0 ]
}

shot_shows() {  # shot_shows COMMAND...: takes a screenshot and checks it with the command
    screenshot "$E2E_WORK/now.png" && "$@" "$E2E_WORK/now.png"
}

# make_red_frames DIR: three solid red frames of the reference size (187 x 199 at 96 dpi), so
# every pixel of a frame is easy to tell from black; named frame1.jpg .. frame3.jpg.
make_red_frames() {
    mkdir -p "$1"
    local i
    for i in 1 2 3; do
        convert -size 187x199 "xc:rgb(224,64,32)" -density 96 -units PixelsPerInch \
            -quality 92 "$1/frame$i.jpg"
    done
}

# make_show_frames DIR: fifteen varied frames of 187 x 199 pixels at 96 dpi, for shows that
# need real picture content (benchmarks, the soak).
make_show_frames() {
    mkdir -p "$1"
    local i
    for i in $(seq -w 1 15); do
        convert -size 187x199 "plasma:fractal" -seed "$i" -density 96 -units PixelsPerInch \
            -quality 90 "$1/frame$i.jpg" 2>/dev/null \
            || convert -size 187x199 "xc:rgb($((10#$i * 15)),80,160)" "$1/frame$i.jpg"
    done
}

# ---- Savers that may be broken -------------------------------------------------------------
# Each must end in the corrupt-file message box titled "Error" or in a show, and then end
# cleanly: status 0 after OK or a click, no crash window, no process left, nothing written
# beside it. The suite defines looks_right KIND (true when the screenshot $SHOT shows the
# show that KIND names); the kind "any" takes whatever the show draws.

# listing DIR: every file in DIR with its size and time.
listing() { find "$1" -mindepth 1 -printf '%P %s %T@\n' | sort; }

crash_window() { xdotool search --onlyvisible --name 'Program Error|Wine' 2>/dev/null | head -n 1; }

HOSTILE_TABLE=()
# record NAME EXPECTED OBSERVED: one line of the table print_hostile_table prints.
record() { HOSTILE_TABLE+=("$(printf '%-26s %-22s %s' "$1" "$2" "$3")"); }
print_hostile_table() {
    printf '\n%-26s %-22s %s\n' saver expected observed
    printf '%s\n' "${HOSTILE_TABLE[@]}"
    printf '\n'
}

# run_hostile_saver NAME EXPECTED SAVER: EXPECTED is "error", "show:KIND" or
# "error|show:KIND". Runs the saver as the full-screen show and judges it. Leaves what it saw
# in CASE_OBSERVED ("error box; after OK status 0", "show (KIND); after a click status 0",
# or what went wrong) and the seconds from the start to that verdict in CASE_SECONDS.
run_hostile_saver() {
    local name=$1 expected=$2 saver=$3 folder before observed status window
    folder=$(dirname "$saver")
    before=$(listing "$folder")
    xdotool mousemove 0 0
    local started=$SECONDS
    start_player "$saver" /s
    # The show's window can appear before the loader's message box, which comes from the
    # first layout: wait for either, then give the message 2 s (and at most 3) to follow.
    observed="nothing within 30 s"
    local deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ]; do
        if wait_window "(Error|$PRODUCT)" 1 >/dev/null; then observed=window; break; fi
        [ "$(wait_player 0)" != running ] && { observed="exited with status $(cat "$PLAYER_STATUS")"; break; }
    done
    if [ "$observed" = window ]; then
        if window=$(wait_window "Error" 3); then observed=error
        elif wait_window "$PRODUCT" 1 >/dev/null; then observed=show
        else observed="the window went away"; fi
    fi
    CASE_SECONDS=$((SECONDS - started))
    if [ "$observed" = error ]; then
        check "$name: the message within 10 s of the start (${CASE_SECONDS} s)" [ "$CASE_SECONDS" -le 10 ]
        focus_and_key "$window" Return
        status=$(wait_player 10)
        observed="error box; after OK status $status"
    elif [ "$observed" = show ]; then
        SHOT=$E2E_WORK/$name.png
        screenshot "$SHOT"
        local kind=${expected##*show:} seen=wrong
        { [ "$kind" = any ] || looks_right "$kind"; } && seen=$kind
        check "$name: no message box while the show runs" [ -z "$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null)" ]
        check "$name: the show is still running" [ "$(wait_player 0)" = running ]
        xdotool click 1
        status=$(wait_player 10)
        observed="show ($seen); after a click status $status"
    fi
    stop_player
    check "$name: no crash window" [ -z "$(crash_window)" ]
    check "$name: no player process left" no_player_left
    case $expected in
        error) check "$name: the corrupt-file message, then a clean end" \
                   [ "$observed" = "error box; after OK status 0" ] ;;
        show:*) check "$name: the show as expected, then a clean end" \
                    [ "$observed" = "show (${expected#show:}); after a click status 0" ] ;;
        "error|show:"*) check "$name: the message or the show, then a clean end" \
                            [ "$observed" = "error box; after OK status 0" -o \
                              "$observed" = "show (${expected##*show:}); after a click status 0" ] ;;
    esac
    check "$name: nothing written or deleted in its folder" [ "$(listing "$folder")" = "$before" ]
    CASE_OBSERVED=$observed
    record "$name" "$expected" "$observed"
}
