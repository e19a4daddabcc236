#!/usr/bin/env bash
# The native X11 player on a 1024 x 768 Xvfb of its own: its full-screen window (layout,
# credit line, what ends it), a preview in a window it is given, -root into a daemon's
# window or the root, Stretch, Moving, the order of the frames and how long each stays, the
# signals that end it, broken savers, and its command line. Prints one line per check and
# "N passed, N failed".
#
# Usage: bash tests/x11/x11_show.sh PATH/TO/lumenweave-x11 PATH/TO/scrpack PATH/TO/PLAYER.scr
# (PLAYER.scr: a Windows player, the template scrpack packs savers on).
set -u
if [ $# -ne 3 ]; then
    echo "usage: $0 LUMENWEAVE-X11 SCRPACK WINDOWS-PLAYER.scr" >&2
    exit 2
fi
PLAYER=$(realpath "$1")
SCRPACK=$(realpath "$2")
TEMPLATE=$(realpath "$3")
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
WORK=$(mktemp -d /tmp/lumenweave-x11.XXXXXX)
unset XSCREENSAVER_WINDOW  # set only where a case gives it
X11_WORK=$WORK
source "$HERE/common.sh"
source "$HERE/../frame_spans.sh"
STARTED=()  # every player and host window process this suite started, to end at exit

cleanup() {
    local pid
    # Only those still this shell's children: an ended one's number may belong to another now.
    for pid in "${STARTED[@]}"; do
        [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = $$ ] && kill -9 "$pid" 2>/dev/null
    done
    x11_stop_server
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP  # through the EXIT trap, which ends what was started

# ---- The command line (no display needed) ----------------------------------------------------
"$PLAYER" --help >"$WORK/help.out" 2>&1
check "--help exits with status 0" [ $? = 0 ]
check "--help lists every option" bash -c 'for o in --window --root --window-id --add-to-xscreensaver --moving --no-moving \
    --stretch --no-stretch --reverse --no-reverse --speed --help --placement --motion --order --fade; do
    grep -q -- " $o" "$1" || { echo "  --help does not list $o"; exit 1; }; done' - "$WORK/help.out"
"$PLAYER" --bogus some.scr >/dev/null 2>"$WORK/bogus.err"
check "an unknown option exits with status 2" [ $? = 2 ]
check "an unknown option is named on stderr" grep -q 'unknown option --bogus' "$WORK/bogus.err"

# ---- The display -----------------------------------------------------------------------------
# -noreset keeps the server as it is when the last client leaves between cases.
x11_start_server -noreset || { fail "an Xvfb display starts"; tally; exit 1; }
xsetroot -solid black
log "display $DISPLAY"

HELPER=$WORK/x11_helper
build_sampler "$HELPER" ||
    { fail "the test helper builds"; tally; exit 1; }

# ---- Savers: three flat frames of 200 x 300, red, green, blue --------------------------------
for colour in red lime blue; do
    convert -size 200x300 "xc:$colour" -quality 92 "$WORK/$colour.jpg"
done
pack() {  # pack OUT [scrpack options] [FRAME.jpg...]: frames default to red, green, blue
    local out=$1; shift
    local frames=("$WORK/red.jpg" "$WORK/lime.jpg" "$WORK/blue.jpg")
    "$SCRPACK" pack -o "$out" --template "$TEMPLATE" "$@" "${frames[@]}" >/dev/null
}
RGB=$WORK/rgb.scr
HIDDEN=$WORK/hidden.scr
pack "$RGB"
pack "$HIDDEN" --hide-credit

# ---- The player's process --------------------------------------------------------------------
# start ARGS...: runs the player in the background; PID, and ERR its stderr's file.
RUNS=0
start() {
    RUNS=$((RUNS + 1))
    ERR=$WORK/player.$RUNS.err
    "$PLAYER" "$@" >"$WORK/player.$RUNS.out" 2>"$ERR" &
    PID=$!
    STARTED+=("$PID")
}
# alive: the player has not ended (a child that ended but is not reaped yet counts as ended).
alive() {
    local stat
    kill -0 "$PID" 2>/dev/null && read -r stat 2>/dev/null <"/proc/$PID/stat" && [[ $stat != *") Z "* ]]
}
# ended SECONDS: true when the player ends within SECONDS; STATUS is then its exit status,
# else "running". (Not for $(...): only this shell can wait for its child.)
ended() {
    local deadline=$(($(date +%s%3N) + $1 * 1000))
    STATUS=running
    while alive; do
        [ "$(date +%s%3N)" -ge "$deadline" ] && return 1
        sleep 0.02
    done
    wait "$PID"
    STATUS=$?
}
ends_with() { ended "$1"; [ "$STATUS" = "$2" ] || { log "status: $STATUS"; return 1; }; }  # SECONDS STATUS
# stop: ends the player if it still runs (SIGTERM, then SIGKILL), so no case leaks into the next.
stop() {
    alive && kill -TERM "$PID" 2>/dev/null
    ended 3 || kill -9 "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    true
}
still_running() { sleep 0.5; alive; }

# host X Y W H: a grey window of another program's (see x11_helper.c); HOST is its id and
# HOST_PID the process that destroys it on SIGTERM.
host() {
    "$HELPER" host "$@" >"$WORK/host.id" &
    HOST_PID=$!
    STARTED+=("$HOST_PID")
    wait_for 5 grep -q . "$WORK/host.id"
    HOST=$(cat "$WORK/host.id")
}
end_host() { kill -TERM "$HOST_PID" 2>/dev/null; wait "$HOST_PID" 2>/dev/null; }

# ---- Screenshots -----------------------------------------------------------------------------
SHOT=$WORK/shot.png
shoot() { import -window root "$SHOT" 2>/dev/null; }
# box [CROP]: the bounding box of what is not black in SHOT (or in its CROP, WxH+X+Y, with
# the box then relative to the crop), as WxH+X+Y.
box() {
    convert "$SHOT" ${1:+-crop "$1" +repage} -bordercolor black -border 1 -fuzz 12% -trim \
        -format '%wx%h%O' info: 2>/dev/null | awk -F'[x+]' '{ printf "%dx%d+%d+%d", $1, $2, $3 - 1, $4 - 1 }'
}
# near_box A B: two boxes alike to a pixel (a half-pixel centring may round either way).
near_box() {
    local a b i d
    IFS='x+' read -r -a a <<<"$1"
    IFS='x+' read -r -a b <<<"$2"
    [ ${#a[@]} = 4 ] && [ ${#b[@]} = 4 ] || return 1
    for i in 0 1 2 3; do d=$((a[i] - b[i])); [ ${d#-} -le 1 ] || return 1; done
}
# shows_box SECONDS CROP EXPECTED: screenshots until the box in CROP is EXPECTED (to a pixel);
# SEEN is the last box found.
shows_box() {
    wait_for "$1" box_is "$2" "$3" && return 0
    log "frame box in $2: $SEEN, expected $3"
    return 1
}
box_is() { shoot && SEEN=$(box "$1") && near_box "$SEEN" "$2"; }
# moved BOX DX DY: the box moved by (DX, DY), from a crop's coordinates to the screen's.
moved() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$1"
    echo "${w}x${h}+$((x + $2))+$((y + $3))"
}
# black_except RECT...: every pixel of SHOT outside these rectangles (WxH+X+Y) is black.
black_except() {
    local draws=() r w h x y
    for r in "$@"; do
        IFS='x+' read -r w h x y <<<"$r"
        draws+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
    done
    local brightest
    brightest=$(convert "$SHOT" -fill black "${draws[@]}" -colorspace Gray -format '%[fx:int(255*maxima)]' info:)
    [ "$brightest" -le 16 ] || { log "brightest pixel outside $*: $brightest"; return 1; }
}
# has_white WxH+X+Y: some pixel in the region of SHOT is nearly white (the credit line's text).
has_white() {
    [ "$(convert "$SHOT" -crop "$1" +repage -colorspace Gray -format '%[fx:int(255*maxima)]' info:)" -ge 200 ]
}
# pixel X Y: SHOT's pixel as "R,G,B" (0..255).
pixel() {
    convert "$SHOT" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# On the 1024 x 768 screen a 200 x 300 frame kept at its size is centred at (412, 234), and
# the credit line's box is 214 x 28 at 10 px from the bottom-right corner.
CENTRED=200x300+412+234
CREDIT=214x28+800+730

# ---- The full-screen show in its own window --------------------------------------------------
xdotool mousemove 300 300
start --no-moving "$RGB"
check "own window: the frame at its own size, centred ($CENTRED)" shows_box 10 1024x720+0+0 "$CENTRED"
check "own window: black outside the frame and the credit line" black_except "$CENTRED" "$CREDIT"
check "own window: the credit line's box has white text" has_white "$CREDIT"
stop

start --no-moving "$HIDDEN"
check "--hide-credit: the frame is shown" shows_box 10 1024x720+0+0 "$CENTRED"
check "--hide-credit: no white in the credit line's box" eval '! has_white "$CREDIT"'
check "--hide-credit: black everywhere but the frame" black_except "$CENTRED"
stop

# What ends the show: each case starts a fresh show and waits until it has drawn.
fresh_show() {
    xdotool mousemove 300 300
    start --no-moving "$HIDDEN"
    shows_box 10 1024x768+0+0 "$CENTRED" >/dev/null || log "the show did not draw its frame"
}
fresh_show
xdotool key space
check "a key press ends the show with status 0" ends_with 5 0
stop

fresh_show
xdotool mousedown 1
check "a button held down does not end the show" still_running
xdotool mouseup 1
check "its release ends the show with status 0" ends_with 5 0
stop

fresh_show
xdotool mousemove 303 300
check "a first mouse move only sets the reference point" still_running
xdotool mousemove 306 300
check "a move of 3 px from it does not end the show" still_running
xdotool mousemove 309 300
check "6 px from it ends the show with status 0" ends_with 5 0
stop

# ---- Stretch, Moving, the order of the frames ------------------------------------------------
start --no-moving --stretch "$HIDDEN"
check "--stretch: the frame fills the height, proportions kept (512x768+256+0)" \
    shows_box 10 1024x768+0+0 512x768+256+0
stop

start --moving --speed 150 "$HIDDEN"
drawn() { shoot && SEEN=$(box) && [ "${SEEN%%+*}" = 200x300 ]; }
wait_for 10 drawn
first=$SEEN
sleep 0.5
shoot
second=$(box)
log "moving frame: $first, then $second"
check "--moving: the frame is in another place half a second later" [ "${first#*+}" != "${second#*+}" ]
check "--moving: only the frame is drawn, nothing left behind" \
    [ "${first%%+*}" = 200x300 -a "${second%%+*}" = 200x300 ]
stop

# At --speed 10 a tick comes every 500 ms; the watcher reads the screen's centre every 20 ms
# and writes a letter each time its colour changes, then the time from the first change to the
# last. The frames are red, green, blue.
sequence() {  # sequence COUNT OPTION: seen is the first COUNT frames' colours, then the time
    start --no-moving --speed 10 "$2" "$HIDDEN"
    seen=$("$HELPER" watch 512 384 15000 "$1")
    stop
}
sequence 5 --reverse
log "--reverse: ${seen}"
check "--reverse plays the frames 1, 2, 3, 2, 1" [ "${seen%% *}" = RGBGR ]
check "--speed 10: four ticks take about 2 s (1.5 to 3 s)" \
    [ "${seen##* }" -ge 1500 -a "${seen##* }" -le 3000 ]
sequence 4 --no-reverse
log "--no-reverse: ${seen}"
check "--no-reverse plays the frames 1, 2, 3, 1" [ "${seen%% *}" = RGBR ]

# ---- Frame durations: each frame as long as the saver says; the first frame at once ----------
TIMED=$WORK/timed.scr
pack "$TIMED" --hide-credit --each 2
# 2 s each at the default speed: 30 ticks of 67 ms.
"$HELPER" changes 512 384 10000 >"$WORK/changes" &
sampler=$!
start --no-moving --no-reverse --speed 75 "$TIMED"
wait "$sampler"
stop
log "changes: $(tr '\n' ' ' <"$WORK/changes")"
check "each frame stays 2 s (30 ticks, within one tick and the sampling)" \
    stays_within "$WORK/changes" 2010 90
# Speed 1: a tick of 5 s, but the first frame comes with the window.
started=$(date +%s%3N)
start --no-moving --speed 1 "$HIDDEN"
first=$("$HELPER" watch 512 384 8000 1)
waited=$(($(date +%s%3N) - started))
stop
log "at Speed 1 the first frame came ${waited} ms after the start (${first})"
check "at Speed 1 the first frame shows within 2 s of the start, not after a 5 s tick" \
    [ "$first" = "R 0" ] && [ "$waited" -lt 2000 ]

# ---- Frames kept as JPEG ----------------------------------------------------------------------
# A saver whose decoded frames pass the budget (LUMENWEAVE_DECODED_BUDGET_MB; 0 here, so every
# saver passes it) is kept as JPEG and decoded ahead as it plays: the same frames in the same
# order and layout, and the server holds the pixmaps of only the last few frames drawn
# (xrestop's pixmap bytes for the player, against 12 frames held with no budget).
export LUMENWEAVE_DECODED_BUDGET_MB=0
sequence 5 --reverse
log "kept as JPEG, --reverse: ${seen}"
check "kept as JPEG: --reverse plays the frames 1, 2, 3, 2, 1" [ "${seen%% *}" = RGBGR ]
start --no-moving --stretch "$HIDDEN"
check "kept as JPEG: --stretch fills the height (512x768+256+0)" shows_box 10 1024x768+0+0 512x768+256+0
stop
twelve=()
for _ in 1 2 3 4; do twelve+=("$WORK/red.jpg" "$WORK/lime.jpg" "$WORK/blue.jpg"); done
"$SCRPACK" pack -o "$WORK/twelve.scr" --template "$TEMPLATE" "${twelve[@]}" >/dev/null
pixmap_bytes() {
    xrestop -b -m 1 2>/dev/null | awk '
        /^[0-9]+ - / { ours = index($0, "Lumenweave ScreenSaver") > 0 }
        ours && $1 == "pixmap" && $2 == "bytes" { bytes = $4 }
        END { print bytes + 0 }'
}
frame_bytes=$((200 * 300 * 4))
for budget in 0 off; do
    LUMENWEAVE_DECODED_BUDGET_MB=$budget start --no-moving --speed 150 "$WORK/twelve.scr"
    sleep 2  # a dozen cycles
    held=$(pixmap_bytes)
    log "budget $budget: the server holds $held bytes of pixmaps (a frame is $frame_bytes)"
    if [ "$budget" = 0 ]; then
        check "kept as JPEG: the server holds at most 6 frames' pixmaps of 12" \
            [ "$held" -gt 0 -a "$held" -le $((6 * frame_bytes)) ]
    else
        check "no budget: the server holds all 12 frames" [ "$held" -ge $((12 * frame_bytes)) ]
    fi
    check "budget $budget: still playing" alive
    stop
done
unset LUMENWEAVE_DECODED_BUDGET_MB

# The layout draws every frame at the first one's size; a frame smaller than that stays in the
# server at its own size and the server scales it as it draws it: the pixmaps hold no more
# than the decoded frames (D), not three frames of the first one's size.
convert -size 400x600 xc:red -quality 92 "$WORK/red-large.jpg"
"$SCRPACK" pack -o "$WORK/mixed.scr" --template "$TEMPLATE" --hide-credit "$WORK/red-large.jpg" "$WORK/lime.jpg" \
    "$WORK/blue.jpg" >/dev/null
decoded=$(((400 * 600 + 2 * 200 * 300) * 4))
start --no-moving --speed 150 "$WORK/mixed.scr"
sleep 1.5  # every frame drawn
held=$(pixmap_bytes)
log "mixed sizes: the server holds $held bytes of pixmaps for $decoded decoded"
check "mixed sizes: the server's pixmaps at most 1.1 D" [ "$held" -gt 0 -a "$held" -le $((decoded * 11 / 10)) ]
at_first_size() {  # six screenshots, whichever frame each shows
    local i
    for i in 1 2 3 4 5 6; do shows_box 1 1024x768+0+0 400x600+312+84 || return 1; done
}
check "mixed sizes: every frame drawn at the first one's size (400x600+312+84)" at_first_size
stop

# ---- The author's show -----------------------------------------------------------------------
# Savers with a show record (scripts/saver_format.py), sampled on the screen: whole frames at
# their own shape, fades that pass through blends of the two frames, pans that keep changing a
# pixel, the forward and shuffled orders, and the command line's show options over the record.
# show_pack OUT "TICKS..." "CHOICES" FRAME.jpg...: CHOICES as show() takes them, in Python
# ("placement='whole', fade_ticks=15"), or "none" for a saver without a show record.
show_pack() {
    python3 - "$ROOT/scripts" "$TEMPLATE" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from saver_format import saver, durations, show
template, out, ticks, choices, *frames = sys.argv[2:]
data = saver(open(template, "rb").read(), *[open(f, "rb").read() for f in frames], hide_credit=1)
data += durations([int(t) for t in ticks.split()])
if choices != "none":
    data += eval("show(" + choices + ")")
open(out, "wb").write(data)
PY
}
convert -size 300x200 xc:lime -quality 92 "$WORK/lime-wide.jpg"
convert -size 640x480 gradient:red-blue -rotate 30 -gravity center -extent 640x480 \
    -quality 92 "$WORK/photo.jpg"
COLOURS=(red lime blue yellow cyan magenta white gray50 orange purple)
TEN=()
for colour in "${COLOURS[@]}"; do
    convert -size 200x300 "xc:$colour" -quality 92 "$WORK/ten-$colour.jpg"
    TEN+=("$WORK/ten-$colour.jpg")
done
STILL="placement='whole', motion='still', order='forward'"
show_pack "$WORK/shape.scr" "15 60" "$STILL" "$WORK/lime-wide.jpg" "$WORK/red.jpg"
show_pack "$WORK/fade.scr" "30 30" "$STILL, fade_ticks=15" "$WORK/red.jpg" "$WORK/blue.jpg"
show_pack "$WORK/darken.scr" "30 30" "$STILL, fade_ticks=15" "$WORK/lime-wide.jpg" "$WORK/red.jpg"
show_pack "$WORK/cut.scr" "30 30" "$STILL" "$WORK/red.jpg" "$WORK/blue.jpg"
show_pack "$WORK/pan.scr" "60 60" "motion='pan-zoom', order='forward'" "$WORK/photo.jpg" "$WORK/photo.jpg"
show_pack "$WORK/forward.scr" "3 3 3" "order='forward'" "$WORK/red.jpg" "$WORK/lime.jpg" "$WORK/blue.jpg"
# Stays of 667 ms: a sampler held up on a busy machine still sees every frame.
show_pack "$WORK/shuffle.scr" "$(printf '10 %.0s' {1..10})" \
    "placement='whole', motion='still', order='shuffle'" "${TEN[@]}"
show_pack "$WORK/photo-still.scr" "60 60" "$STILL" "$WORK/photo.jpg" "$WORK/photo.jpg"
show_pack "$WORK/fill-cut.scr" "30 30" "placement='fill', motion='still', order='forward'" \
    "$WORK/red.jpg" "$WORK/blue.jpg"
show_pack "$WORK/no-record.scr" "30 30" none "$WORK/red.jpg" "$WORK/blue.jpg"

# sample MS SAVER OPTIONS...: the screen's centre (or SAMPLE_AT, "X Y") every 10 ms for MS ms
# from the player's start, as "MS R G B" lines in SAMPLES.
SAMPLES=$WORK/samples
sample() {
    local ms=$1 saver=$2
    shift 2
    # shellcheck disable=SC2086  # two words, x and y
    "$HELPER" samples ${SAMPLE_AT:-512 384} "$ms" >"$SAMPLES" &
    local sampler=$!
    start "$@" "$saver"
    wait "$sampler"
    stop
}
# blends: how many samples of the first change are a mix of red and blue, and the ms from the
# first to the last of them.
blends() {
    awk '$2 > 10 && $4 > 10 { n++; if (!first) first = $1; last = $1 } n && ($2 <= 10 || $4 <= 10) { exit }
         END { print n + 0, last - first }' "$SAMPLES"
}
fades_about_a_second() {
    local n span
    read -r n span <<<"$(blends)"
    log "blended samples: $n over $span ms"
    [ "$n" -ge 20 ] && [ "$span" -ge 800 ] && [ "$span" -le 1300 ]
}
cuts_only() {  # red, then blue, and nothing between
    local n
    read -r n _ <<<"$(blends)"
    log "blended samples: $n"
    [ "$n" = 0 ] && awk '$2 > 200 && $4 < 50 { r = 1 } r && $4 > 200 && $2 < 50 { b = 1 }
                         END { exit !b }' "$SAMPLES"
}
# colours_seen: how many times the centre changed colour in the samples.
colours_seen() { awk '{ print $2, $3, $4 }' "$SAMPLES" | uniq | wc -l; }
keeps_changing() {
    local n
    n=$(colours_seen)
    log "the centre changed $n times in 3.5 s"
    [ "$n" -gt 30 ]
}
# darkens: beside the narrower frame fading in, the wide frame went down through dimmer greens
# to black.
darkens() {
    local dimmer
    dimmer=$(awk '$3 > 30 && $3 < 200 && $2 < 30 && $4 < 30' "$SAMPLES" | wc -l)
    log "dimming greens: $dimmer; at the end: $(tail -n 1 "$SAMPLES")"
    [ "$dimmer" -ge 10 ] && tail -n 1 "$SAMPLES" | awk '{ exit !($2 < 16 && $3 < 16 && $4 < 16) }'
}
stays_still() {
    local n
    n=$(colours_seen)
    log "the centre changed $n times in 3.5 s"
    [ "$n" -le 2 ]
}
# names: the samples as the run of colours they show, by the nearest of COLOURS (index 0-9);
# "?" where the sampler was held up long enough to miss a frame (on a busy machine).
names() {
    awk 'BEGIN { n = split("255 0 0 0 255 0 0 0 255 255 255 0 0 255 255 255 0 255 255 255 255 " \
                           "127 127 127 255 165 0 128 0 128", c, " ") }
         { best = -1; bestd = 3000
           for (i = 0; i < 10; i++) {
               d = ($2 - c[3 * i + 1])^2 + ($3 - c[3 * i + 2])^2 + ($4 - c[3 * i + 3])^2
               if (d < bestd) { bestd = d; best = i } }
           if (NR > 1 && $1 - at > 300) printf "?"
           at = $1
           if (best >= 0 && best != last) { printf "%d", best; last = best } }' "$SAMPLES"
}
# each_once_a_pass ORDER: every whole pass of ten seen before any "?" (one at least) shows
# every frame once.
# The frames seen fall into passes of all ten, each once. The sampler may start after the
# player has drawn its first frame (it is a process of its own, and a loaded machine starts it
# late), so the first pass may be seen without its start: the passes may begin at any of the
# first ten frames seen, with no frame twice before that.
each_once_a_pass() {
    local at start seen=${1%%\?*} whole
    [ "${#seen}" -ge 19 ] || return 1
    for ((start = 0; start < 10; start++)); do
        [ "$(echo "${seen:0:start}" | grep -o . | sort -u | wc -l)" = "$start" ] || continue
        whole=yes
        for ((at = start; at + 10 <= ${#seen}; at += 10)); do
            [ "$(echo "${seen:at:10}" | grep -o . | sort -u | tr -d '\n')" = 0123456789 ] || whole=
        done
        [ -n "$whole" ] && return 0
    done
    return 1
}
loops_forward() {  # the letters the watcher saw run R, G, B, R ... with no turn
    log "seen: $seen"
    [ "${#seen}" -ge 7 ] && [[ RGBRGBRGBRGB == *"${seen%% *}"* ]]
}

# run_show_cases PREFIX: runs the cases of SHOW_CASES read from stdin, each named after PREFIX.
run_show_cases() {
    while IFS='|' read -r name saver options checked; do
        read -r name <<<"$1$name"
        read -r saver <<<"$saver"
        read -r checked <<<"$checked"
        # shellcheck disable=SC2086  # the options are words
        case $checked in
            whole)  # a 200 x 300 frame whole on 1024 x 768: 512 x 768 at (256, 0)
                start $options "$WORK/$saver"
                check "$name (512x720+256+0 above the credit line)" shows_box 10 1024x720+0+0 512x720+256+0
                stop ;;
            fade) sample 3500 "$WORK/$saver" $options; check "$name" fades_about_a_second ;;
            cut) sample 3500 "$WORK/$saver" $options; check "$name" cuts_only ;;
            pan) sample 3500 "$WORK/$saver" $options; check "$name" keeps_changing ;;
            still) sample 3500 "$WORK/$saver" $options; check "$name" stays_still ;;
        darkens) SAMPLE_AT="100 384" sample 3500 "$WORK/$saver" $options; check "$name" darkens ;;
            forward)
                start $options "$WORK/$saver"
                seen=$("$HELPER" watch 512 384 6000 8)
                stop
                check "$name" loops_forward ;;
            shuffle)
                sample 15000 "$WORK/$saver" $options
                first=$(names)
                sample 15000 "$WORK/$saver" $options
                second=$(names)
                log "shuffled: $first / $second"
                check "$name: each frame once a pass, in both shows" \
                    eval 'each_once_a_pass "$first" && each_once_a_pass "$second"'
                check "$name: the two shows play different orders" [ "${first:0:10}" != "${second:0:10}" ] ;;
            *) fail "$name: no check named $checked" ;;
        esac
    done
}
# name | saver | options | what is checked
SHOW_CASES=$(cat <<'TABLE'
a portrait frame after a wide one, whole | shape.scr       |                                    | whole
a 1 s fade from red to blue              | fade.scr        |                                    | fade
a fade into a narrower frame darkens around it | darken.scr |                              | darkens
a cut shows no blend                     | cut.scr         |                                    | cut
pan and zoom: the centre keeps changing  | pan.scr         |                                    | pan
a still photo stays still                | photo-still.scr |                                    | still
forward order loops, --reverse given     | forward.scr     | --reverse --no-moving              | forward
shuffled order                           | shuffle.scr     |                                    | shuffle
--fade 1 over a saver's cut              | cut.scr         | --fade 1                           | fade
--fade 0 over a saver's fade             | fade.scr        | --fade 0                           | cut
--motion pan-zoom over a saver's still   | photo-still.scr | --motion pan-zoom                  | pan
--placement whole over a saver's fill    | fill-cut.scr    | --placement whole                  | whole
--placement whole, a saver of no record  | no-record.scr   | --placement whole --no-moving      | whole
--order forward over the viewer's turn   | rgb.scr         | --order forward --reverse --no-moving --speed 10 | forward
TABLE
)
run_show_cases "" <<<"$SHOW_CASES"
# Frames kept as JPEG and decoded ahead: the fade still finds the frame it leaves, the pan the
# frame it moves, and a shuffled order, which cannot be foreseen, decodes each frame as it comes.
LUMENWEAVE_DECODED_BUDGET_MB=0 run_show_cases "kept as JPEG: " < <(grep -E '^(a 1 s fade|pan and|shuffled)' <<<"$SHOW_CASES")

# A server without Render: the player blends the fades itself, and shows a pan as still frames
# with a word on stderr. A second Xvfb, on the first free display from :80.
for plain in $(seq 80 99); do [ -e "/tmp/.X$plain-lock" ] || [ -e "/tmp/.X11-unix/X$plain" ] || break; done
Xvfb ":$plain" -extension RENDER -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
plain_pid=$!
STARTED+=("$plain_pid")
if wait_for 10 xdpyinfo -display ":$plain" >/dev/null 2>&1; then
    DISPLAY=:$plain sample 3500 "$WORK/fade.scr"
    check "no Render: a 1 s fade still blends red into blue" \
        eval '[ "$(blends | cut -d" " -f1)" -ge 10 ]'
    DISPLAY=:$plain sample 3500 "$WORK/pan.scr"
    check "no Render: pan and zoom shown still" stays_still
    check "no Render: it says so on stderr" grep -q 'no Render extension' "$ERR"
else
    fail "an Xvfb without Render starts on :$plain"
fi
kill "$plain_pid" 2>/dev/null
wait "$plain_pid" 2>/dev/null

# ---- Signals ---------------------------------------------------------------------------------
# The time runs from the kill to the end seen (polled every 20 ms, so it reads a little long).
for signal in TERM INT HUP; do
    start --no-moving "$HIDDEN"
    shows_box 10 1024x768+0+0 "$CENTRED" >/dev/null
    t0=$(date +%s%N)
    kill -"$signal" "$PID"
    ended 5
    ms=$((($(date +%s%N) - t0) / 1000000))
    check "SIG$signal ends the show with status 0 (status $STATUS)" [ "$STATUS" = 0 ]
    [ "$signal" = TERM ] && check "SIGTERM ends it within 100 ms ($ms ms)" [ "$ms" -le 100 ]
    stop
done

# A stop while 4000 x 3000 frames decode: the workers drop their frames at once and the
# program ends with status 0 (bench/x11_player.sh measures how soon).
convert -size 4000x3000 xc:grey +noise Random -quality 90 "$WORK/big.jpg"
"$SCRPACK" pack -o "$WORK/big.scr" --template "$TEMPLATE" "$WORK/big.jpg" "$WORK/big.jpg" \
    "$WORK/big.jpg" "$WORK/big.jpg" >/dev/null
start --window "$WORK/big.scr"
sleep 0.3
kill -TERM "$PID"
check "SIGTERM during the decode of 4000 x 3000 frames ends it with status 0" ends_with 2 0
stop

# ---- A preview in a window it is given -------------------------------------------------------
# Frames scaled by the window's share of the 1024 x 768 monitor: 400 / 1024 makes the frame
# 78 x 117, centred in the 400 x 300 window at (161, 92); 800 / 1024 makes it 156 x 234 at
# (322, 183) in 800 x 600.
host 50 60 400 300
start --no-moving -window-id "$HOST" "$RGB"
check "-window-id: the frame scaled by 400/1024, centred (78x117+161+92)" \
    shows_box 10 400x300+50+60 78x117+161+92
check "-window-id: the rest of the window black (no credit line), nothing outside it" \
    black_except "$(moved "$SEEN" 50 60)"
xdotool windowsize "$HOST" 800 600
check "-window-id: resized to 800 x 600, laid out again (156x234+322+183)" \
    shows_box 10 800x600+50+60 156x234+322+183
check "-window-id: after the resize, black around the frame" black_except "$(moved "$SEEN" 50 60)"
end_host
check "destroying the given window ends the player with status 0" ends_with 5 0
stop

# xscreensaver-settings starts its preview as the daemon's line with the window added.
host 50 60 400 300
start --root --saver "$RGB" --no-moving --window-id "$HOST"
check "--root --saver ... --window-id: the window wins, the preview is in it (78x117+161+92)" \
    shows_box 10 400x300+50+60 78x117+161+92
stop
end_host

start --no-moving -window-id 0x7ffffff "$RGB"
check "-window-id of no window: status 1" ends_with 5 1
check "-window-id of no window: says so on stderr" grep -q 'no window' "$ERR"
stop

# ---- -root: the daemon's window, else the root -----------------------------------------------
# The daemon's window is the show's whole screen: the frame keeps its size, centred in
# 640 x 480 at (220, 90), with the credit line in the window's own bottom-right corner.
host 100 80 640 480
XSCREENSAVER_WINDOW=$HOST start --no-moving -root "$RGB"
check "-root with XSCREENSAVER_WINDOW: the frame in that window (200x300+220+90)" \
    shows_box 10 640x440+100+80 200x300+220+90
check "-root with XSCREENSAVER_WINDOW: the credit line in the window's corner" has_white 214x28+516+522
check "-root with XSCREENSAVER_WINDOW: nothing drawn outside that window" black_except 640x480+100+80
stop
end_host

# xsecurelock's module: the saver and the options from its environment, the window from the
# locker; it finds the program on PATH, as an installed one is.
host 100 80 640 480
PATH="$(dirname "$PLAYER"):$PATH" XSCREENSAVER_WINDOW=$HOST LUMENWEAVE_SAVER=$RGB \
    LUMENWEAVE_OPTIONS=--no-moving PLAYER=$ROOT/platform/x11/saver_lumenweave start
check "xsecurelock's module: the frame in the locker's window (200x300+220+90)" \
    shows_box 10 640x440+100+80 200x300+220+90
kill -TERM "$PID"
check "xsecurelock's module: SIGTERM ends it with status 0" ends_with 2 0
stop
end_host

start --no-moving -root "$RGB"
check "-root without XSCREENSAVER_WINDOW: the frame centred on the root" \
    shows_box 10 1024x720+0+0 "$CENTRED"
check "-root without XSCREENSAVER_WINDOW: the credit line on the root" has_white "$CREDIT"
kill -TERM "$PID"
ended 2
check "-root by hand: at its end the root is its own background again" eval 'shoot && black_except'
stop

# ---- Broken savers ---------------------------------------------------------------------------
# The hostile savers (scripts/make-hostile-savers.py), each played full-screen and still. One
# that plays must show what tests/hostile_savers.expected names (two red 187 x 199 frames sit
# at (418, 284)-(604, 482)) with nothing on stderr, then end with status 0 on SIGTERM. Every
# other one must end within 5 s with status 1 and its own reason on stderr: REASONS below, and
# for a broken record or frame the very problem "scrpack info" names. Any other end (a
# crash's status, a hang, the show of a file that shows nothing) fails.
made=$WORK/made
python3 "$ROOT/scripts/make-hostile-savers.py" --scrpack "$SCRPACK" --template "$TEMPLATE" \
    "$made" >/dev/null || fail "the hostile savers are made"
mkdir -p "$made/a-folder.scr"
cp "$WORK/red.jpg" "$made/a-jpeg.scr"
head -c 60000 /dev/urandom >"$made/random-bytes.scr"
# A frame whose structure scrpack takes but whose quantization table names table 15 of 4:
# libjpeg refuses it, and the player says which frame and why.
python3 - "$WORK/red.jpg" "$WORK/bad-table.jpg" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[data.index(b"\xff\xdb") + 4] = 0x0F
open(sys.argv[2], "wb").write(data)
PY
"$SCRPACK" pack -o "$made/bad-table.scr" --template "$TEMPLATE" "$WORK/lime.jpg" "$WORK/bad-table.jpg" \
    >/dev/null
declare -A REASONS=(
    [missing]="cannot be opened: No such file or directory"
    [a-folder]="is a folder, not a saver"
    [a-jpeg]="not a saver: it does not begin with a Windows program"
    [random-bytes]="not a saver: it does not begin with a Windows program"
    [bare-template]="shows nothing: no frames follow the 45056-byte player"
    [framecount-0]="shows nothing: FrameCount 0 is outside 1..1024"
    [framecount-minus-1]="shows nothing: FrameCount -1 is outside 1..1024"
    [framecount-1025]="shows nothing: FrameCount 1025 is outside 1..1024"
    [framecount-2147483647]="shows nothing: FrameCount 2147483647 is outside 1..1024"
    [bad-table]="This scr file is corrupt: frame 2 does not decode: Bogus DQT index 15"
)
saver_of() { [ "$1" = missing ] && echo "$made/no-such-file.scr" || echo "$made/$1.scr"; }
# reason_of NAME: the reason the player must give: from REASONS, else the corrupt-file verdict
# with the first problem "scrpack info" finds.
reason_of() {
    [ -n "${REASONS[$1]:-}" ] && { echo "${REASONS[$1]}"; return; }
    local problem
    problem=$("$SCRPACK" info "$(saver_of "$1")" 2>/dev/null | sed -n '0,/^problem: /s/^problem: //p')
    [ -n "$problem" ] && echo "This scr file is corrupt: $problem"
}

# shellcheck disable=SC2034  # r, g and b are read by the test
rgb_is() {  # rgb_is X Y TEST: TEST is an arithmetic test over r, g and b
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$1" "$2")"
    (( $3 ))
}
red() { rgb_is "$1" "$2" 'r > 180 && g < 110 && b < 90'; }
dark() { rgb_is "$1" "$2" 'r < 16 && g < 16 && b < 16'; }
looks_right() {  # looks_right KIND: SHOT shows the show KIND names
    case $1 in
        red) red 418 284 && red 604 482 && red 511 383 && dark 417 383 && dark 605 383 ;;
        grey) rgb_is 418 284 'r >= 100 && r <= 160 && r == g && g == b' &&
              rgb_is 604 482 'r >= 100 && r <= 160 && r == g && g == b' && dark 417 383 && dark 605 383 ;;
        dot) rgb_is 512 384 'r > 200 && g > 200 && b > 200' && dark 511 384 && dark 513 384 && dark 512 383 ;;
        screen) red 0 0 && red 1023 767 && red 511 383 && red 1023 0 && red 0 767 ;;
        *) return 1 ;;
    esac
}
# outcome KIND: waits up to 5 s for the player to end or the show to look like KIND; SEEN
# says which.
outcome() {
    local deadline=$(($(date +%s%3N) + 5000))
    SEEN="no end and no show like it in 5 s"
    while [ "$(date +%s%3N)" -lt "$deadline" ]; do
        alive || { ended 0; SEEN="status $STATUS"; return; }
        shoot && [ -n "$1" ] && looks_right "$1" && alive && { SEEN=show; return; }
        sleep 0.2
    done
}

while read -r name expected; do
    saver=$(saver_of "$name")
    reason=
    # A saver the Windows player shows as black shows nothing here either: it is told why.
    case $expected in show:black | error*) reason=$(reason_of "$name") ;; esac
    start --no-moving "$saver"
    kind=${expected#show:}
    [ -n "$reason" ] && kind=
    outcome "$kind"
    seen=$SEEN
    if [ "$seen" = show ]; then
        kill -TERM "$PID"
        ended 2
        seen="show ($kind), then SIGTERM: status $STATUS"
        [ -s "$ERR" ] && seen+="; stderr: $(head -c 200 "$ERR")"
        want="show ($kind), then SIGTERM: status 0"
    else
        grep -qxF "$PLAYER: $saver: $reason" "$ERR" && seen+=", its reason" ||
            seen+="; stderr: $(head -c 300 "$ERR")"
        want="status 1, its reason"
        [ -z "$reason" ] && want="a reason for it in this suite"
    fi
    label=$(printf '%-25s %s' "$name:" "$seen")
    [ "$seen" = "$want" ] || label+=" (expected: $want${reason:+: $reason})"
    check "$label" [ "$seen" = "$want" ]
    stop
done < <(grep -v "^#" "$ROOT/tests/hostile_savers.expected" | sed 's/error|show:top-red/error/'
         # and files that are no saver at all
         printf '%s error\n' missing a-jpeg a-folder random-bytes bad-table)

# Under a daemon (--root, --window-id) the reason is drawn on the window as white text and
# stays until the daemon ends the program; in --window it goes to stderr with status 1.
host 100 80 640 480
for name in missing a-folder random-bytes jpeg-cut-in-half framecount-0 bad-table; do
    saver=$(saver_of "$name")
    reason=$(reason_of "$name")
    xdotool windowmap --sync "$HOST" 2>/dev/null
    XSCREENSAVER_WINDOW=$HOST start --root "$saver"
    written() { grep -qxF "$PLAYER: $saver: $reason" "$ERR"; }
    if wait_for 5 written && still_running && shoot && has_white 608x448+116+96 &&
        black_except 640x480+100+80; then
        pass "--root, $name: the reason on the window (and stderr), still running"
    else
        fail "--root, $name: the reason on the window and stderr, still running (stderr: $(head -c 200 "$ERR"))"
    fi
    kill -TERM "$PID"
    check "--root, $name: SIGTERM then ends it with status 0" ends_with 2 0
    stop
    start --window "$saver"
    check "--window, $name: status 1" ends_with 5 1
    check "--window, $name: the reason on stderr" written
    stop
done
end_host

# The settings program's preview: the daemon's line with --window-id added after it.
host 50 60 400 300
start --root --no-moving --saver "$made/jpeg-cut-in-half.scr" --window-id "$HOST"
written() { grep -qF 'This scr file is corrupt: record 1: it is cut short' "$ERR"; }
if wait_for 5 written && still_running && shoot && has_white 400x300+50+60; then
    pass "--root ... --window-id, a cut-short frame: the reason in the preview window"
else
    fail "--root ... --window-id, a cut-short frame: the reason in the preview window"
fi
stop
end_host

tally
