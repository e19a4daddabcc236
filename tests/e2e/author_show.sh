#!/usr/bin/env bash
# The author's show under Wine on a 1024 x 768 display, read off the screen: a portrait frame
# whole after a landscape one, a fade against a cut, pan and zoom, the author's forward order
# over the viewer's Reverse, shuffled passes, and a player from before the show record playing
# a saver that carries one.
#
# Environment (beside lib.sh's): OLD_PLAYER, the x86_64 player built from commit 35f9307, the
# last before the show record (built from that commit's sources when not given).
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin

PROBE=$E2E_WORK/screen_probe
cc -O2 -o "$PROBE" "$E2E_ROOT/tests/e2e/screen_probe.c" -lX11 || { fail "the screen probe builds"; e2e_end; exit 1; }

# frame NAME SIZE FILL: a JPEG of one colour, or of any ImageMagick image ("plasma:", ...).
frame() { convert -size "$2" "$3" -quality 92 "$E2E_WORK/$1.jpg" 2>/dev/null; }

# saver OUT TEMPLATE TICKS CHOICES FRAMES...: TICKS is one stay for every frame; CHOICES are
# show_saver's keyword arguments, such as "placement='whole', fade_ticks=15". No credit line.
saver() {
    local out=$1 template=$2 ticks=$3 choices=$4; shift 4
    python3 - "$out" "$template" "$ticks" "$@" <<PY
import sys
sys.path.insert(0, "$E2E_ROOT/scripts")
import saver_format as f
out, template, ticks, frames = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
data = f.show_saver(open(template, "rb").read()[:f.TEMPLATE_SIZE],
                    [open(name, "rb").read() for name in frames], [ticks] * len(frames), $choices)
data[f.TEMPLATE_SIZE + 8] = 1  # HideCredit: nothing but the frames on screen
open(out, "wb").write(data)
PY
}

set_options() {  # set_options REVERSE: still, not stretched, default speed (ticks of 67 ms)
    reg_add "$OPTIONS" /v Moving /t REG_SZ /d 0
    reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 0
    reg_add "$OPTIONS" /v Reverse /t REG_SZ /d "$1"
    reg_add "$OPTIONS" /v Speed /t REG_SZ /d 75
}

# trace SAVER MS OUT [X Y]: plays the saver and reads the pixel (X, Y), by default the middle
# of the screen, every 10 ms from its start for MS ms, into OUT ("MS R G B" lines).
trace() {
    xdotool mousemove 0 0
    "$PROBE" trace "${4:-512}" "${5:-384}" "$2" >"$3" &
    local probe=$!
    start_player "$1" /s
    wait "$probe"
    stop_player
}

# letters TRACE NAMES: the frames the trace saw in turn, each the nearest of NAMES's colours
# ("letter:R,G,B" words) within a distance of 60; black and blends are passed over.
letters() {
    awk -v names="$2" '
        BEGIN { n = split(names, list, " ")
                for (i = 1; i <= n; i++) { split(list[i], p, "[:,]"); l[i] = p[1]; r[i] = p[2]; g[i] = p[3]; b[i] = p[4] } }
        { best = ""; for (i = 1; i <= n; i++) {
              d = ($2 - r[i]) ^ 2 + ($3 - g[i]) ^ 2 + ($4 - b[i]) ^ 2
              if (d < 3600) best = l[i] }
          if (best != "" && best != last) { printf "%s", best; last = best } }
        END { print "" }' "$1"
}

set_options 0

# --- (a) A portrait frame after a landscape one, each whole at its own shape: 400 x 200 fills
# the width (1024 x 512 from y 128), 100 x 300 the height (256 x 768 from x 384)
frame wide 400x200 xc:red && frame tall 100x300 xc:lime
saver "$E2E_WORK/whole.scr" "$PLAYER" 30 "placement='whole', motion='still', order='forward'" \
    "$E2E_WORK/wide.jpg" "$E2E_WORK/tall.jpg"
xdotool mousemove 0 0
start_player "$E2E_WORK/whole.scr" /s
"$PROBE" trace 512 384 6000 | awk '$3 > 150 && $2 < 100 { exit }'  # until the green frame
sleep 0.5
screenshot "$E2E_WORK/tall.png"
stop_player
box=$(convert "$E2E_WORK/tall.png" -fuzz 12% -trim -format '%wx%h%O' info:)
log "the portrait frame's box: $box"
check "a portrait frame after a landscape one shows whole at its own shape: 256 x 768 at x 384" \
    bash -c "[[ '$box' =~ ^(25[4-8])x768\+(38[3-5])\+0$ ]]"
check "black beside the portrait frame, green at its edges" \
    bash -c "$(declare -f pixel is_black); is_black $E2E_WORK/tall.png 380 384 && is_black $E2E_WORK/tall.png 643 384 &&
             [ \"\$(pixel $E2E_WORK/tall.png 387 10 | cut -d, -f2)\" -gt 150 ] && [ \"\$(pixel $E2E_WORK/tall.png 636 760 | cut -d, -f2)\" -gt 150 ]"

# --- (b) A fade of 15 ticks (1 s) from red to blue, against the same saver with a cut: the
# middle pixel passes through blends of the two for about a second at each change
frame red 1024x768 xc:red && frame blue 1024x768 xc:blue
for fade in 15 0; do
    saver "$E2E_WORK/fade$fade.scr" "$PLAYER" 45 "placement='whole', motion='still', order='forward', fade_ticks=$fade" \
        "$E2E_WORK/red.jpg" "$E2E_WORK/blue.jpg"
    trace "$E2E_WORK/fade$fade.scr" 10000 "$E2E_WORK/fade$fade.trace"
done
# blends TRACE: one line per run of blended reads (red and blue both above 8, which a linear
# fade of 1005 ms shows for 94% of it): its length in ms and how many colours it passed through.
blends() {
    awk '$2 > 8 && $4 > 8 { if (!start) start = $1; end = $1; seen[$2 "," $4] = 1; next }
         start { n = 0; for (k in seen) n++; print end - start, n; start = 0; delete seen }' "$1"
}
log "fade runs (ms, colours): $(blends "$E2E_WORK/fade15.trace" | tr '\n' ';')"
check "with a fade, each change passes through blends for about a second (800 to 1200 ms), in 20 colours or more" \
    bash -c "[ \$(awk '\$1 >= 800 && \$1 <= 1200 && \$2 >= 20' <<<'$(blends "$E2E_WORK/fade15.trace")' | wc -l) -ge 2 ]"
check "the fade's trace holds red and blue between its blends" \
    bash -c "[[ '$(letters "$E2E_WORK/fade15.trace" "R:255,0,0 B:0,0,255")' =~ RBR ]]"
check "with a cut, the same frames change with no blend between them" \
    bash -c "[ -z '$(blends "$E2E_WORK/fade0.trace")' ] && [[ '$(letters "$E2E_WORK/fade0.trace" "R:255,0,0 B:0,0,255")' =~ RBR ]]"

# Beside a portrait frame fading in over a landscape one, the landscape frame darkens through
# the fade instead of turning black at once
saver "$E2E_WORK/darken.scr" "$PLAYER" 45 "placement='whole', motion='still', order='forward', fade_ticks=15" \
    "$E2E_WORK/wide.jpg" "$E2E_WORK/tall.jpg"
trace "$E2E_WORK/darken.scr" 7000 "$E2E_WORK/darken.trace" 100 384
darkening=$(awk '$2 > 20 && $2 < 230 && $3 < 60 && $4 < 60 { n++; seen[$2] = 1 } END { k = 0; for (r in seen) k++; print n + 0, k }' "$E2E_WORK/darken.trace")
log "darkening beside the portrait frame (reads, shades of red): $darkening"
check "beside a frame fading in, the frame before darkens over most of the second (60 reads or more, 20 shades or more)" \
    bash -c "read n k <<<'$darkening'; [ \$n -ge 60 ] && [ \$k -ge 20 ]"

# --- (c) Pan and zoom: the middle of a detailed frame keeps changing within its 4 s stay, and
# not at all when the same frame is still
frame detail 1280x960 plasma:fractal
for motion in pan-zoom still; do
    saver "$E2E_WORK/$motion.scr" "$PLAYER" 60 "placement='fill', motion='$motion', order='forward'" "$E2E_WORK/detail.jpg"
    trace "$E2E_WORK/$motion.scr" 5000 "$E2E_WORK/$motion.trace"
done
# moves TRACE: the changes of the pixel from 1.5 s to 3.5 s after the start (within one stay).
moves() { awk '$1 >= 1500 && $1 < 3500 { v = $2 " " $3 " " $4; if (n++ && v != last) c++; last = v } END { print c + 0 }' "$1"; }
log "changes in 2 s: pan and zoom $(moves "$E2E_WORK/pan-zoom.trace"), still $(moves "$E2E_WORK/still.trace")"
check "pan and zoom: the middle pixel changes 20 times or more in 2 s of one stay" [ "$(moves "$E2E_WORK/pan-zoom.trace")" -ge 20 ]
check "still: the same frame's middle pixel does not change" [ "$(moves "$E2E_WORK/still.trace")" = 0 ]

# --- (d) The author's forward order over the viewer's Reverse: 1 2 3 1 2 3, never back
frame green 1024x768 xc:lime
saver "$E2E_WORK/forward.scr" "$PLAYER" 10 "placement='whole', motion='still', order='forward'" \
    "$E2E_WORK/red.jpg" "$E2E_WORK/green.jpg" "$E2E_WORK/blue.jpg"
set_options 1
trace "$E2E_WORK/forward.scr" 5000 "$E2E_WORK/forward.trace"
seen=$(letters "$E2E_WORK/forward.trace" "R:255,0,0 G:0,255,0 B:0,0,255")
log "forward with Reverse on: $seen"
check "order forward with Reverse on loops 1 2 3 1 2 3" bash -c "[[ '$seen' =~ ^RGBRGB(R|RG|RGB)?$ ]]"
set_options 0

# --- (e) Two shuffled shows of 10 frames: each frame once a pass, in another order each show
colours=(a:255,0,0 b:0,255,0 c:0,0,255 d:255,255,0 e:0,255,255 f:255,0,255 g:255,255,255 h:255,128,0 i:128,0,255 j:128,128,128)
files=()
for c in "${colours[@]}"; do
    frame "${c%%:*}" 1024x768 "xc:rgb(${c#*:})" && files+=("$E2E_WORK/${c%%:*}.jpg")
done
saver "$E2E_WORK/shuffle.scr" "$PLAYER" 6 "placement='whole', motion='still', order='shuffle'" "${files[@]}"
passes_ok() {  # passes_ok SEEN: two passes, each of the ten frames once
    local p
    for p in "${1:0:10}" "${1:10:10}"; do
        [ "$(fold -w1 <<<"$p" | sort -u | tr -d '\n')" = abcdefghij ] || return 1
    done
}
orders=()
for run in 1 2; do
    trace "$E2E_WORK/shuffle.scr" 11000 "$E2E_WORK/shuffle$run.trace"
    orders+=("$(letters "$E2E_WORK/shuffle$run.trace" "${colours[*]}")")
    log "shuffled show $run: ${orders[-1]}"
    check "shuffled show $run: each frame once a pass" passes_ok "${orders[-1]}"
done
check "the two shuffled shows play different orders" [ "${orders[0]:0:10}" != "${orders[1]:0:10}" ]
check "a shuffled show's second pass is in another order than its first" \
    [ "${orders[0]:0:10}" != "${orders[0]:10:10}" ]

# --- (f) A player from before the show record plays a saver that carries one as its durations
# say: every frame for its stay (30 ticks, 2010 ms), in the viewer's order
OLD_PLAYER=${OLD_PLAYER:-}
if [ -z "$OLD_PLAYER" ]; then
    old=$E2E_WORK/old-player
    mkdir -p "$old"
    git -C "$E2E_ROOT" archive 35f9307 | tar -x -C "$old"
    log "building the player of 35f9307"
    (cd "$old" && cmake --preset win64 >/dev/null && cmake --build build/win64 --target lumenweave_player -j2 >/dev/null) \
        && OLD_PLAYER=$old/build/win64/lumenweave.scr
fi
if [ -f "$OLD_PLAYER" ]; then
    saver "$E2E_WORK/old.scr" "$OLD_PLAYER" 30 "placement='fill', motion='pan-zoom', order='shuffle', fade_ticks=15" \
        "$E2E_WORK/red.jpg" "$E2E_WORK/green.jpg" "$E2E_WORK/blue.jpg"
    trace "$E2E_WORK/old.scr" 9000 "$E2E_WORK/old.trace"
    awk '{ print $1, $2, $3, $4 }' "$E2E_WORK/old.trace" | awk '
        { c = ""; if ($2 > 150 && $3 < 100 && $4 < 100) c = "R"; else if ($3 > 150 && $2 < 100 && $4 < 100) c = "G"
          else if ($4 > 150 && $2 < 100 && $3 < 100) c = "B"
          if (c != "" && c != last) { if (first == "") first = $1; print c, $1 - first; last = c } }' >"$E2E_WORK/old.changes"
    source "$E2E_ROOT/tests/frame_spans.sh"
    log "old player: $(tr '\n' ' ' <"$E2E_WORK/old.changes")"
    check "the player of 35f9307 plays every frame of a saver with show choices for its 2 s, in order" \
        stays_within "$E2E_WORK/old.changes" 2010 90
else
    fail "the player of 35f9307 builds"
fi

e2e_end
