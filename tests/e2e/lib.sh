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
E2E_PASSED=0
E2E_FAILED=0
E2E_X_PID=
PLAYER_PID=
PLAYER_STATUS=/dev/null

log() { printf '%s\n' "$*" >&2; }

pass() { E2E_PASSED=$((E2E_PASSED + 1)); log "PASS $*"; }
fail() { E2E_FAILED=$((E2E_FAILED + 1)); log "FAIL $*"; }
check() {  # check NAME COMMAND...: passes when the command succeeds
    local name=$1; shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}

# x_server ARGS...: becomes the suite's X server, with these arguments besides its own (run it
# in the background, so that $! is the server itself and e2e_end can stop it). Only the
# socket file in this machine's /tmp is offered: the abstract socket namespace is shared with
# every chroot on the host, where a run of its own may use the same display number.
x_server() {
    if [ "${E2E_MONITORS:-0}" != 1 ]; then
        exec Xvfb "$@" -screen 0 1024x768x24 -nolisten tcp -nolisten local
    fi
    mkdir -p "$E2E_WORK/xorg.conf.d"
    cat >"$E2E_WORK/xorg.conf" <<'CONF'
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3000 1200
    EndSubSection
EndSection
CONF
    # -retro paints the root with a grey stipple: the root is black otherwise, and a monitor
    # that nothing covers would pass for a covered one. No virtual terminal is needed or taken.
    exec Xorg "$@" -config "$E2E_WORK/xorg.conf" -configdir "$E2E_WORK/xorg.conf.d" -retro \
        -noreset -nolisten tcp -nolisten local -novtswitch -sharevts -keeptty \
        -logfile "$E2E_WORK/xorg.log"
}

# e2e_begin [COMMAND...]: starts the display, runs the command on it (such as one that
# arranges monitors: Wine takes the arrangement it finds when its server starts), then Wine.
e2e_begin() {
    if [ -z "$E2E_DISPLAY" ]; then
        # The server writes the number it took once it accepts connections.
        x_server -displayfd 3 3>"$E2E_WORK/display" >/dev/null 2>&1 &
        E2E_X_PID=$!
        for _ in $(seq 200); do [ -s "$E2E_WORK/display" ] && break; sleep 0.1; done
        export DISPLAY=:$(head -n 1 "$E2E_WORK/display")
    else
        export DISPLAY=:$E2E_DISPLAY
        if ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
            x_server "$DISPLAY" >/dev/null 2>&1 &
            E2E_X_PID=$!
            for _ in $(seq 50); do xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
        fi
    fi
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
    [ -n "$E2E_X_PID" ] && kill "$E2E_X_PID" 2>/dev/null
    rm -rf "$E2E_WORK"
    echo "$E2E_PASSED passed, $E2E_FAILED failed"
    [ "$E2E_FAILED" -eq 0 ]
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
    if [ -n "$PLAYER_PID" ]; then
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
reg_delete_options() {
    "$WINE" reg delete "$PRODUCT_KEY" /f >"$E2E_WORK/reg.out" 2>&1
    true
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
