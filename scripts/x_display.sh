# shellcheck shell=bash
# A private X display for the test suites, the benchmarks and the demo: Xvfb, or Xorg with the
# dummy video driver when monitors must come and go. Source it, then call x_display_start and,
# at the end, x_display_stop.

X_DISPLAY_PID=

# x_display_start [-s WxHxD] [-n NUMBER] [-f FIRST] [-m WORKDIR] [-l LOG] [-- SERVER ARGS...]
#   -s  the screen of an Xvfb (default 1024x768x24)
#   -n  this display number: a server that already answers there is used as it is
#   -f  without -n, the first number tried (default 20); the first free one from there is taken
#   -m  Xorg with the dummy driver, its configuration written into WORKDIR: xrandr turns its
#       outputs on and off, moves and resizes them like real monitors (Xvfb has one screen)
#   -l  where the server's output goes (default /dev/null)
# Exports DISPLAY; X_DISPLAY_PID is the server started, empty when one was already there.
x_display_start() {
    local screen=1024x768x24 number= first=20 monitors= log=/dev/null opt
    local OPTIND=1
    while getopts s:n:f:m:l: opt; do
        case $opt in
            s) screen=$OPTARG ;;
            n) number=$OPTARG ;;
            f) first=$OPTARG ;;
            m) monitors=$OPTARG ;;
            l) log=$OPTARG ;;
            *) return 2 ;;
        esac
    done
    shift $((OPTIND - 1))
    if [ -n "$number" ]; then
        if xdpyinfo -display ":$number" >/dev/null 2>&1; then
            export DISPLAY=:$number
            return 0
        fi
        _x_display_try "$number" "$screen" "$monitors" "$log" "$@" && return 0
    else
        for number in $(seq "$first" 299); do
            [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
            _x_display_try "$number" "$screen" "$monitors" "$log" "$@" && return 0
        done
    fi
    echo "x_display_start: no X display could be started (see $log)" >&2
    return 1
}

x_display_stop() {
    [ -n "$X_DISPLAY_PID" ] && kill "$X_DISPLAY_PID" 2>/dev/null && wait "$X_DISPLAY_PID" 2>/dev/null
    X_DISPLAY_PID=
}

# wait_for SECONDS COMMAND...: true as soon as the command succeeds, false once SECONDS have
# passed (counted in milliseconds: the shell's own clock counts whole seconds).
wait_for() {
    local deadline=$(($(date +%s%3N) + $1 * 1000)); shift
    until "$@"; do [ "$(date +%s%3N)" -ge "$deadline" ] && return 1; sleep 0.1; done
}

# Starts a server on one number and waits until it answers there. The lock file holds the pid
# of the server that took the number: if it is not ours, another one was quicker and this one
# is on its way out. Only the socket file in this /tmp is offered: the abstract socket
# namespace is shared with every chroot on the host, where a run of its own may use the same
# number.
_x_display_try() {
    local number=$1 screen=$2 monitors=$3 log=$4
    shift 4
    if [ -n "$monitors" ]; then
        _x_display_dummy_config "$monitors"
        Xorg ":$number" "$@" -config "$monitors/xorg.conf" -configdir "$monitors/xorg.conf.d" \
            -retro -noreset -nolisten tcp -nolisten local -novtswitch -sharevts -keeptty \
            -logfile "$monitors/xorg.log" >"$log" 2>&1 &
    else
        Xvfb ":$number" -screen 0 "$screen" -nolisten tcp -nolisten local "$@" >"$log" 2>&1 &
    fi
    X_DISPLAY_PID=$!
    local _
    for _ in $(seq 200); do
        if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$number-lock")" = "$X_DISPLAY_PID" ] &&
            xdpyinfo -display ":$number" >/dev/null 2>&1; then
            export DISPLAY=:$number
            return 0
        fi
        kill -0 "$X_DISPLAY_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill "$X_DISPLAY_PID" 2>/dev/null
    X_DISPLAY_PID=
    return 1
}

# -retro paints the root with a grey stipple: the root is black otherwise, and a monitor that
# nothing covers would pass for a covered one. No virtual terminal is needed or taken.
_x_display_dummy_config() {
    mkdir -p "$1/xorg.conf.d"
    cat >"$1/xorg.conf" <<'CONF'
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
}
