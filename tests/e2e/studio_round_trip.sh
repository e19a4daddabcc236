#!/usr/bin/env bash
# A saver made in the authoring page (headless Chromium, downloaded as a user would) plays
# under Wine: frame 1 centred on the 1024 x 768 screen, with the credit line.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin

frames=$E2E_WORK/frames
make_red_frames "$frames"
saver=$E2E_WORK/from-page.scr
check "the page makes a saver" \
    node "$E2E_ROOT/studio/tests/make-saver.mjs" "$saver" "$frames"/frame*.jpg
"$SCRPACK" pack -o "$E2E_WORK/from-scrpack.scr" "$frames"/frame*.jpg
check "it is the saver scrpack makes from the same frames" cmp -s "$saver" "$E2E_WORK/from-scrpack.scr"

is_frame_colour() {  # is_frame_colour SHOT X Y
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$@")"
    [ "$r" -gt 180 ] && [ "$g" -lt 110 ] && [ "$b" -lt 90 ]
}

reg_add "$OPTIONS" /v Moving /t REG_SZ /d 0
reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 0
reg_add "$OPTIONS" /v Speed /t REG_SZ /d 75
xdotool mousemove 0 0
start_player "$saver" /s
if wait_window "$PRODUCT" 20 >/dev/null; then
    sleep 1.5
    s=$E2E_WORK/show.png
    screenshot "$s"
    check "the page's saver: frame at (418, 284) to (604, 482)" \
        bash -c "$(declare -f pixel is_frame_colour); is_frame_colour $s 418 284 && is_frame_colour $s 604 482"
    check "the page's saver: black just outside the frame" \
        bash -c "$(declare -f pixel is_black); is_black $s 417 300 && is_black $s 605 300"
    check "the page's saver: the credit line" region_has_white "$s" 214x28+800+730
else
    fail "the page's saver shows its window"
fi
stop_player
reg_delete_options

e2e_end
