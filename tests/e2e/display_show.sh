#!/usr/bin/env bash
# The full-screen show and the preview under Wine on a 1024 x 768 display: where the frame is
# drawn, the credit line, Stretch and Moving, what ends the show, the single instance, the
# corrupt-file message and the preview inside a host window.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin

frames=$E2E_WORK/frames
make_red_frames "$frames"

make_saver() {  # make_saver OUT [scrpack options]
    local out=$1; shift
    "$SCRPACK" pack -o "$out" --template "$PLAYER" "$@" "$frames"/frame*.jpg >/dev/null
}

set_options() {  # set_options MOVING STRETCH SPEED
    reg_add "$OPTIONS" /v Moving /t REG_SZ /d "$1"
    reg_add "$OPTIONS" /v Stretch /t REG_SZ /d "$2"
    reg_add "$OPTIONS" /v Reverse /t REG_SZ /d 1
    reg_add "$OPTIONS" /v Speed /t REG_SZ /d "$3"
}

# show SAVER: starts the full-screen show and waits until it has drawn.
show() {
    xdotool mousemove 0 0
    start_player "$1" /s
    SHOW_WINDOW=$(wait_window "$PRODUCT" 20) || { fail "the show's window appears"; return 1; }
    sleep 1.5
}

# frame_box SHOT: the bounding box of everything that is not black, as WxH+X+Y.
frame_box() { convert "$1" -fuzz 12% -trim -format '%wx%h%O' info:; }

near() {  # near A B TOLERANCE
    local d=$(( $1 - $2 )); [ ${d#-} -le "$3" ]
}

is_frame_colour() {  # is_frame_colour SHOT X Y
    local r g b
    IFS=, read -r r g b <<<"$(pixel "$@")"
    [ "$r" -gt 180 ] && [ "$g" -lt 110 ] && [ "$b" -lt 90 ]
}

mkdir -p "$E2E_WORK/savers"
plain=$E2E_WORK/savers/plain.scr
hidden=$E2E_WORK/savers/hidden.scr
make_saver "$plain"
make_saver "$hidden" --hide-credit

# --- Centred, not stretched, credit line shown
set_options 0 0 75
if show "$plain"; then
    screenshot "$E2E_WORK/centred.png"
    s=$E2E_WORK/centred.png
    check "centred frame: corners at (418, 284) and (604, 482)" \
        bash -c "$(declare -f pixel is_frame_colour); is_frame_colour $s 418 284 && is_frame_colour $s 604 482"
    check "centred frame: black just outside it" \
        bash -c "$(declare -f pixel is_black); is_black $s 417 300 && is_black $s 605 300 && is_black $s 500 283 && is_black $s 500 483"
    check "credit line: white pixels in its rectangle at (800, 730)" region_has_white "$s" 214x28+800+730
    check "nothing outside the frame and the credit line" \
        bash -c "[ \"\$(convert $s -crop 1024x700+0+0 +repage -fuzz 12% -trim -format '%wx%h%O' info:)\" = '187x199+418+284' ]"
fi
stop_player

# --- HideCredit
if show "$hidden"; then
    screenshot "$E2E_WORK/hidden.png"
    if region_has_white "$E2E_WORK/hidden.png" 214x28+800+730; then
        fail "HideCredit: no white in the credit rectangle"
    else
        pass "HideCredit: no white in the credit rectangle"
    fi
fi
stop_player

# --- Stretch
set_options 0 1 75
if show "$hidden"; then
    screenshot "$E2E_WORK/stretch.png"
    box=$(frame_box "$E2E_WORK/stretch.png")
    log "stretched frame box: $box"
    check "Stretch: the frame fills 722 x 768 from (151, 0)" [ "$box" = "722x768+151+0" ]
fi
stop_player

# --- Moving
set_options 1 0 150
if show "$hidden"; then
    screenshot "$E2E_WORK/moving-1.png"
    sleep 0.7
    screenshot "$E2E_WORK/moving-2.png"
    box1=$(frame_box "$E2E_WORK/moving-1.png")
    box2=$(frame_box "$E2E_WORK/moving-2.png")
    log "moving frame boxes: $box1 then $box2"
    check "Moving: the frame is in another place a moment later" [ "$box1" != "$box2" ]
    check "Moving: nothing is left behind (only the frame is not black)" \
        bash -c "[ '${box1%%+*}' = 187x199 ] && [ '${box2%%+*}' = 187x199 ]"
fi
stop_player

# --- What ends the show, and what does not
set_options 0 0 75
ends_with() {  # ends_with NAME ACTION...
    local name=$1; shift
    show "$plain" || return
    "$@"
    local status
    status=$(wait_player 5)
    check "$name ends the show with status 0" [ "$status" = 0 ]
    stop_player
    check "$name: no player process left" no_player_left
}
# The key goes to the window of the show that ends_with has just started: SHOW_WINDOW is read
# then, not when the case is written (an earlier show's window is gone by that time).
key_to_show() { focus_and_key "$SHOW_WINDOW" "$@"; }
ends_with "a key" key_to_show space
ends_with "Alt (a system key)" key_to_show alt
ends_with "a click" xdotool click 1
ends_with "a right click" xdotool click 3
ends_with "a double click" xdotool click --repeat 2 --delay 80 1

if show "$plain"; then
    check_movement_threshold 300 300 " from (0, 0)"
fi
stop_player

# --- A second show while one runs
if show "$plain"; then
    check_single_show "$plain"
fi
stop_player

# --- A corrupt saver
corrupt_dir=$E2E_WORK/corrupt
mkdir -p "$corrupt_dir"
cp "$plain" "$corrupt_dir/corrupt.scr"
printf 'not a jpeg at all' | dd of="$corrupt_dir/corrupt.scr" bs=1 seek=45070 conv=notrunc status=none
listing() { find "$1" -mindepth 1 -printf '%P %s %T@\n' | sort; }
before=$(listing "$corrupt_dir")
start_player "$corrupt_dir/corrupt.scr" /s
if error=$(wait_window "Error" 20); then
    pass "a corrupt saver shows the message box titled \"Error\""
    screenshot "$E2E_WORK/corrupt.png"
    focus_and_key "$error" Return
    status=$(wait_player 10)
    check "after OK the player has ended" [ "$status" != running ]
else
    fail "a corrupt saver shows the message box titled \"Error\""
fi
stop_player
check "nothing was written or deleted beside the corrupt saver" \
    [ "$(listing "$corrupt_dir")" = "$before" ]

# --- The preview inside a host window
host_exe=$(dirname "$PLAYER")/preview_host.exe
"$WINE" "$host_exe" "$(winepath -w "$plain" 2>/dev/null || echo "$plain")" >"$E2E_WORK/host.out" 2>&1
host_status=$?
grep -vE '^(PASS|FAIL) ' "$E2E_WORK/host.out" >&2
while read -r verdict what; do
    case $verdict in PASS) pass "preview: $what" ;; FAIL) fail "preview: $what" ;; esac
done < <(tr -d '\r' <"$E2E_WORK/host.out")
check "preview host ran" [ "$host_status" -le 1 ]
check "no player process left after the preview" no_player_left

e2e_end
