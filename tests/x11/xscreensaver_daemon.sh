#!/usr/bin/env bash
# xscreensaver itself runs the X11 player: its daemon, configured to show one program (the
# player with --root and a saver of one flat colour, not moving), blanks the screen on
# "xscreensaver-command -activate"; the frame must then be on the screen where it belongs
# and the player running, and "-deactivate" (then, a second time, a key press) must end the
# player within a few seconds.
#
# usage: tests/x11/xscreensaver_daemon.sh PLAYER SCRPACK WIN64_TEMPLATE   (as root)
#
# xscreensaver launches no display program as root, so the daemon runs as an ordinary user
# (lwsaver, made if missing) with its own ~/.xscreensaver in a temporary home, on an Xvfb of
# its own that any client may use (-ac) and no window manager. The daemon's log (it runs
# with -verbose) is kept in /tmp when a check fails.
set -u
if [ $# -ne 3 ]; then
    echo "usage: $0 PLAYER SCRPACK WIN64_TEMPLATE" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: run as root (it makes the user the daemon runs as)" >&2
    exit 2
fi
player=$(realpath "$1") scrpack=$(realpath "$2") template=$(realpath "$3")
saver_user=lwsaver
X11_WORK=$(mktemp -d /tmp/lumenweave-xscreensaver.XXXXXX)
# shellcheck source=tests/x11/common.sh
source "$(dirname "$0")/common.sh"

daemon_pid=
player_pids() { pgrep -u "$saver_user" -f "^$X11_WORK/lumenweave-x11( |\$)"; }
cleanup() {
    local pid
    if [ -n "$daemon_pid" ]; then
        # The daemon ends its display programs as it goes.
        kill "$daemon_pid" 2>/dev/null
        for _ in $(seq 30); do kill -0 "$daemon_pid" 2>/dev/null || break; sleep 0.1; done
        # Whatever it left behind (a display program that outlived it) is in its session.
        for pid in $(ps -eo pid=,sid= | awk -v s="$daemon_pid" '$2 == s {print $1}'); do
            kill -9 "$pid" 2>/dev/null
        done
    fi
    for pid in $(player_pids); do kill -9 "$pid" 2>/dev/null; done
    x11_stop_server
    if [ "$FAILED" -gt 0 ] && [ -s "$X11_WORK/daemon.log" ]; then
        local kept
        kept=$(mktemp /tmp/lumenweave-xscreensaver-daemon.XXXXXX.log)
        cp "$X11_WORK/daemon.log" "$kept"
        log "--- the daemon's log (kept as $kept), its last lines:"
        tail -n 30 "$kept" >&2
    fi
    rm -rf "$X11_WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

id -u "$saver_user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$saver_user" || exit 1

# Everything the user runs or reads lives in the work folder: the build tree may be in a
# place only root can reach.
chmod 755 "$X11_WORK"
mkdir "$X11_WORK/home"
cp "$player" "$X11_WORK/lumenweave-x11"
convert -size 320x240 'xc:#c02080' -quality 92 "$X11_WORK/frame.jpg"
"$scrpack" pack -o "$X11_WORK/flat.scr" --template "$template" \
    "$X11_WORK/frame.jpg" "$X11_WORK/frame.jpg" >/dev/null || exit 1
# fade and unfade off: the screen then holds the frame itself, and the end is not delayed by
# a fade back.
cat >"$X11_WORK/home/.xscreensaver" <<CONF
mode: one
selected: 0
lock: False
splash: False
fade: False
unfade: False
timeout: 0:30:00
programs: "Lumenweave" $X11_WORK/lumenweave-x11 --root --no-moving --saver $X11_WORK/flat.scr \\n
CONF
chown -R "$saver_user:" "$X11_WORK/home"

ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
alive() { [ -r "/proc/$1/stat" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
no_player() { [ -z "$(player_pids)" ]; }
gone() { ! alive "$1"; }
not_found() { ! "$@"; }

read -r fw fh r g b < <(x11_frame_of "$X11_WORK/flat.scr") || exit 1
colour="$r $g $b"
frame_shown() { x11_shows_centred "$fw" "$fh" "$colour"; }
frame_not_shown() {
    local centre
    centre=$(x11_colours 512,384) && ! x11_near "$centre" "$colour"
}

x11_start_server -ac || exit 1
# The user's own clean environment.
user_command=(setpriv --reuid="$saver_user" --regid="$saver_user" --init-groups
    env -i HOME="$X11_WORK/home" USER="$saver_user" LOGNAME="$saver_user"
    PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY")
as_user() { "${user_command[@]}" "$@"; }
log "display $DISPLAY; the frame: ${fw}x$fh of colour $colour"
# setsid and setpriv run the daemon in this very process, so $! is the daemon itself and the
# id of a session of its own, which all that it starts shares.
setsid "${user_command[@]}" xscreensaver -no-splash -verbose >"$X11_WORK/daemon.log" 2>&1 &
daemon_pid=$!
daemon_answers() { as_user xscreensaver-command -version >/dev/null 2>&1; }
check "the daemon starts as $saver_user and answers" x11_within 15 daemon_answers
check "nothing of the player runs before the screen is blanked" no_player

# show_then_end HOW SETTLE COMMAND...: blanks the screen, checks the show, and ends it by the
# command, given no sooner than SETTLE seconds after the blanking.
show_then_end() {
    local how=$1 settle=$2; shift 2
    local start pid activated
    activated=$(date +%s%N) start=$activated
    as_user xscreensaver-command -activate >/dev/null 2>&1
    if x11_within 10 frame_shown; then
        pass "activate: the frame is on the screen, centred, in its colour ($(ms_since "$start") ms)"
    else
        fail "activate: the frame is on the screen, centred, in its colour (seen: $X11_LAST_COLOURS)"
    fi
    pid=$(player_pids | head -n 1)
    if [ -n "$pid" ] && alive "$pid"; then
        pass "activate: the player runs as $saver_user (pid $pid)"
    else
        fail "activate: the player runs as $saver_user"
        return
    fi
    while [ "$(ms_since "$activated")" -lt $((settle * 1000)) ]; do sleep 0.1; done
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    if x11_within 5 gone "$pid"; then
        pass "$how: the player has ended ($(ms_since "$start") ms)"
    else
        fail "$how: the player has ended within 5 s"
    fi
    check "$how: the daemon has unblanked the screen" x11_within 5 frame_not_shown
    check "$how: no player left" no_player
}
show_then_end "deactivate" 0 as_user xscreensaver-command -deactivate
# The daemon takes no input as activity for about a second after it blanks the screen (a
# press then went unseen here), so the key comes 3 s after the blanking.
show_then_end "a key press" 3 xdotool key space

check "the daemon still runs" alive "$daemon_pid"
check "the player wrote no error and never ended on its own" \
    not_found grep -E 'Error:|lumenweave-x11.*(exited|crashed|signal|core)' "$X11_WORK/daemon.log"
tally
