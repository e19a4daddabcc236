#!/usr/bin/env bash
# xscreensaver itself runs the X11 player. The user's ~/.xscreensaver holds the daemon's
# settings, and "lumenweave-x11 --no-moving --add-to-xscreensaver SAVER" adds the player to
# its programs (a saver of one flat colour). xscreensaver's settings program then lists it
# with its own programs and plays it in its preview, through the line it starts previews with
# (--root ... --window-id ID). The daemon, set to show the first program, blanks the screen on
# "xscreensaver-command -activate"; the frame must then be on the screen where it belongs and
# the player running, and "-deactivate" (then, a second time, a key press) must end the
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
settings_pid=
# The daemon finds the player on the user's PATH: its processes are told from any other
# run's by the program file they run.
ours() {
    local pid
    for pid in $(pgrep -u "$saver_user" -x lumenweave-x11); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$X11_WORK/lumenweave-x11" ] && echo "$pid"
    done
}
player_pids() { ours; }
cleanup() {
    local pid
    [ -n "$settings_pid" ] && kill "$settings_pid" 2>/dev/null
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
    PATH="$X11_WORK:/usr/local/bin:/usr/bin:/bin" DISPLAY="$DISPLAY")
as_user() { "${user_command[@]}" "$@"; }
log "display $DISPLAY; the frame: ${fw}x$fh of colour $colour"

settings_before=$(cat "$X11_WORK/home/.xscreensaver")
as_user lumenweave-x11 --no-moving --add-to-xscreensaver "$X11_WORK/flat.scr" >/dev/null
check "--add-to-xscreensaver puts the player first in the user's programs, named after the saver" \
    grep -qF "\"Lumenweave: flat\" lumenweave-x11 --root --no-moving --saver $X11_WORK/flat.scr" \
    "$X11_WORK/home/.xscreensaver"
# A second saver is a second entry; taking it out again leaves the first one.
cp "$X11_WORK/flat.scr" "$X11_WORK/second.scr"
as_user lumenweave-x11 --add-to-xscreensaver "$X11_WORK/second.scr" >/dev/null
check "a second saver added is a second entry, the first one kept" bash -c \
    'grep -qF "\"Lumenweave: second\"" "$1" && grep -qF "\"Lumenweave: flat\"" "$1"' - \
    "$X11_WORK/home/.xscreensaver"
as_user lumenweave-x11 --remove-from-xscreensaver "$X11_WORK/second.scr" >/dev/null
check "--remove-from-xscreensaver takes that saver's entry out and keeps the other" bash -c \
    '! grep -qF "second.scr" "$1" && grep -qF "\"Lumenweave: flat\"" "$1"' - \
    "$X11_WORK/home/.xscreensaver"
check "--add-to-xscreensaver keeps the daemon's settings as they were" \
    [ "$(head -n 7 "$X11_WORK/home/.xscreensaver")" = "$settings_before" ]
# setsid and setpriv run the daemon in this very process, so $! is the daemon itself and the
# id of a session of its own, which all that it starts shares.
setsid "${user_command[@]}" xscreensaver -no-splash -verbose >"$X11_WORK/daemon.log" 2>&1 &
daemon_pid=$!
daemon_answers() { as_user xscreensaver-command -version >/dev/null 2>&1; }
check "the daemon starts as $saver_user and answers" wait_for 15 daemon_answers
check "nothing of the player runs before the screen is blanked" no_player

# The settings program (a GTK window; there is no window manager) opens on the daemon's
# selected program, the player, and starts its preview as the daemon's line with the window
# added. The frame, scaled down, then shows in the preview; the player must not have refused
# the line ("No Preview Available").
share_of_colour() {  # the share of the screen's pixels near the frame's colour
    import -window root "$X11_WORK/settings.png" 2>/dev/null &&
        convert "$X11_WORK/settings.png" -fuzz 10% -fill white -opaque "rgb(${colour// /,})" \
            -fill black +opaque white -colorspace Gray -format '%[fx:mean]' info:
}
preview_shows_frame() { awk -v s="$(share_of_colour)" 'BEGIN { exit !(s > 0.01) }'; }
preview_pid() {
    local pid
    for pid in $(ours); do
        tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qE -- '^lumenweave-x11 --root .*--window-id 0x[0-9a-fA-F]+ $' &&
            echo "$pid"
    done
}
# Started as the daemon is, so that $! is the settings program itself.
"${user_command[@]}" xscreensaver-settings >"$X11_WORK/settings.log" 2>&1 &
settings_pid=$!
if wait_for 20 preview_shows_frame; then
    pass "xscreensaver-settings: the player's preview shows the frame"
else
    fail "xscreensaver-settings: the player's preview shows the frame (share of its colour: $(share_of_colour))"
fi
has_preview() { [ -n "$(preview_pid)" ]; }
if wait_for 5 has_preview; then
    pass "xscreensaver-settings: the preview runs the daemon's line with --window-id added"
else
    fail "xscreensaver-settings: the preview runs the daemon's line with --window-id added"
    for pid in $(ours); do log "  running: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"; done
fi
kill "$settings_pid" 2>/dev/null
wait "$settings_pid" 2>/dev/null
no_preview() { [ -z "$(preview_pid)" ]; }
check "xscreensaver-settings closed: its preview player has ended" wait_for 5 no_preview

# show_then_end HOW SETTLE COMMAND...: blanks the screen, checks the show, and ends it by the
# command, given no sooner than SETTLE seconds after the blanking.
show_then_end() {
    local how=$1 settle=$2; shift 2
    local start pid activated
    activated=$(date +%s%N) start=$activated
    as_user xscreensaver-command -activate >/dev/null 2>&1
    if wait_for 10 frame_shown; then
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
    if wait_for 5 gone "$pid"; then
        pass "$how: the player has ended ($(ms_since "$start") ms)"
    else
        fail "$how: the player has ended within 5 s"
    fi
    check "$how: the daemon has unblanked the screen" wait_for 5 frame_not_shown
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
