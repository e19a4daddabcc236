#!/usr/bin/env bash
# Frames shown as long as the saver says under Wine: three frames at 2 s each, sampled at the
# middle of the screen; the first frame on screen at once, even at Speed 1 (a tick of 5 s).
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../frame_spans.sh"
e2e_begin

HELPER=$E2E_WORK/x11_helper
build_sampler "$HELPER" || { fail "the screen sampler builds"; e2e_end; exit 1; }

for colour in red lime blue; do
    convert -size 300x200 "xc:$colour" -quality 92 "$E2E_WORK/$colour.jpg"
done
frames=("$E2E_WORK/red.jpg" "$E2E_WORK/lime.jpg" "$E2E_WORK/blue.jpg")
timed=$E2E_WORK/timed.scr plain=$E2E_WORK/plain.scr
"$SCRPACK" pack -o "$timed" --template "$PLAYER" --each 2 "${frames[@]}" >/dev/null
"$SCRPACK" pack -o "$plain" --template "$PLAYER" "${frames[@]}" >/dev/null
check "the frame records are byte for byte those of a saver without durations" \
    cmp -s -n "$(stat -c %s "$plain")" "$plain" "$timed"

set_options() {  # set_options SPEED: still, not stretched, looping forward
    reg_add "$OPTIONS" /v Moving /t REG_SZ /d 0
    reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 0
    reg_add "$OPTIONS" /v Reverse /t REG_SZ /d 0
    reg_add "$OPTIONS" /v Speed /t REG_SZ /d "$1"
}

# --- 2 s each at the default speed: 30 ticks of 67 ms, 2010 ms
set_options 75
xdotool mousemove 0 0
"$HELPER" changes 512 384 12000 >"$E2E_WORK/changes" &
sampler=$!
start_player "$timed" /s
wait "$sampler"
log "changes: $(tr '\n' ' ' <"$E2E_WORK/changes")"
check "each frame stays 2 s (30 ticks, within one tick and the sampling)" \
    stays_within "$E2E_WORK/changes" 2010 90
stop_player

# --- Speed 1: the first frame comes with the show, not a 5-second tick later
set_options 1
start_player "$plain" /s
started=$(date +%s%3N)
first=$("$HELPER" watch 512 384 8000 1)
waited=$(( $(date +%s%3N) - started ))
log "first frame ${waited} ms after the start (${first})"
check "at Speed 1 the first frame shows within 3 s of the start, not after a 5 s tick" \
    [ "$first" = "R 0" ] && [ "$waited" -lt 3000 ]
stop_player

# --- A portrait photo after a landscape one, made one size whole: not squashed into frame 1's box
convert -size 400x200 xc:red -quality 92 "$E2E_WORK/wide.jpg"
convert -size 100x300 xc:lime -quality 92 "$E2E_WORK/tall.jpg"
mixed=$E2E_WORK/mixed.scr
"$SCRPACK" pack -o "$mixed" --template "$PLAYER" --one-size 400x200 --each 3 \
    "$E2E_WORK/wide.jpg" "$E2E_WORK/tall.jpg" >/dev/null
set_options 75
start_player "$mixed" /s
"$HELPER" watch 512 384 10000 2 >/dev/null  # red, then green
sleep 0.5
screenshot "$E2E_WORK/mixed.png"
box=$(convert "$E2E_WORK/mixed.png" -crop 1024x700+0+0 +repage -fuzz 12% -trim -format '%wx%h%O' info:)
log "the portrait frame's box: $box"
check "the portrait frame keeps its shape: 67 x 200 of green in the middle, black beside it" \
    bash -c "[[ '$box' =~ ^6[5-9]x(19[89]|20[0-2])\+4[78][0-9]\+28[2-6]$ ]]"
stop_player

e2e_end
