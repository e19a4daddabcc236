#!/usr/bin/env bash
# The native X11 player holds each frame as long as the saver says: three frames at 2 s each,
# sampled at the middle of a 1024 x 768 Xvfb; the first frame at once, even at Speed 1.
#
# Usage: bash tests/x11/x11_durations.sh PATH/TO/lumenweave-x11 PATH/TO/scrpack PATH/TO/PLAYER.scr
set -u
if [ $# -ne 3 ]; then
    echo "usage: $0 LUMENWEAVE-X11 SCRPACK WINDOWS-PLAYER.scr" >&2
    exit 2
fi
PLAYER=$(realpath "$1")
SCRPACK=$(realpath "$2")
TEMPLATE=$(realpath "$3")
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d /tmp/lumenweave-x11-durations.XXXXXX)
X11_WORK=$WORK
source "$HERE/common.sh"
source "$HERE/../frame_spans.sh"
PID=
cleanup() {
    [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
    x11_stop_server
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

x11_start_server -noreset || { fail "an Xvfb display starts"; tally; exit 1; }
xsetroot -solid black
HELPER=$WORK/x11_helper
cc -O2 -o "$HELPER" "$HERE/x11_helper.c" -lX11 || { fail "the test helper builds"; tally; exit 1; }

for colour in red lime blue; do
    convert -size 300x200 "xc:$colour" -quality 92 "$WORK/$colour.jpg"
done
frames=("$WORK/red.jpg" "$WORK/lime.jpg" "$WORK/blue.jpg")
"$SCRPACK" pack -o "$WORK/timed.scr" --template "$TEMPLATE" --each 2 "${frames[@]}" >/dev/null
"$SCRPACK" pack -o "$WORK/plain.scr" --template "$TEMPLATE" "${frames[@]}" >/dev/null
still=(--no-moving --no-stretch --no-reverse)

# 2 s each at the default speed: 30 ticks of 67 ms.
"$HELPER" changes 512 384 10000 >"$WORK/changes" &
sampler=$!
"$PLAYER" "${still[@]}" --speed 75 "$WORK/timed.scr" 2>"$WORK/player.err" &
PID=$!
wait "$sampler"
log "changes: $(tr '\n' ' ' <"$WORK/changes")"
check "each frame stays 2 s (30 ticks, within one tick and the sampling)" \
    stays_within "$WORK/changes" 2010 90
kill -TERM "$PID" 2>/dev/null
wait "$PID" 2>/dev/null

# Speed 1: a tick of 5 s, but the first frame comes with the window.
started=$(date +%s%3N)
"$PLAYER" "${still[@]}" --speed 1 "$WORK/plain.scr" 2>"$WORK/player.err" &
PID=$!
first=$("$HELPER" watch 512 384 8000 1)
waited=$(( $(date +%s%3N) - started ))
log "first frame ${waited} ms after the start (${first})"
check "at Speed 1 the first frame shows within 2 s of the start, not after a 5 s tick" \
    [ "$first" = "R 0" ] && [ "$waited" -lt 2000 ]
kill -TERM "$PID" 2>/dev/null
wait "$PID" 2>/dev/null
PID=

tally
