#!/usr/bin/env bash
# Hostile savers under Wine: broken headers and records, unusual JPEGs, odd frame sizes, a
# read-only folder and a non-ASCII path. Each saver runs as the full-screen show from a
# folder of its own. For each: what the player shows (the corrupt-file message box titled
# "Error", a black show without frames, or the frame, checked by its pixels), that it neither
# crashes nor hangs (it ends with status 0 after OK or a click, no crash window, no process
# left), and that nothing in its folder was written or deleted. Prints the table of cases
# (name, expected, observed) to stderr.
set -u
export WINEPREFIX=${WINEPREFIX:-/tmp/wine-hardening${E2E_DISPLAY:+-$E2E_DISPLAY}}
source "$(dirname "$0")/lib.sh"
e2e_begin

# Still and unstretched: the frame is centred, so its pixels are where the layout says.
reg_add "$OPTIONS" /v Moving /t REG_SZ /d 0
reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 0
reg_add "$OPTIONS" /v Reverse /t REG_SZ /d 1
reg_add "$OPTIONS" /v Speed /t REG_SZ /d 75

made=$E2E_WORK/made
python3 "$E2E_ROOT/scripts/make-hostile-savers.py" --scrpack "$SCRPACK" --template "$PLAYER" \
    "$made" >"$E2E_WORK/made.txt" || { fail "the hostile savers are made"; e2e_end; exit 1; }

TABLE=()
record() { TABLE+=("$(printf '%-26s %-22s %s' "$1" "$2" "$3")"); }

listing() { find "$1" -mindepth 1 -printf '%P %s %T@\n' | sort; }

rgb_of() { pixel "$SHOT" "$1" "$2"; }
is_red() {  # is_red X Y: the frames' red (224, 64, 32), allowing for JPEG
    local r g b; IFS=, read -r r g b <<<"$(rgb_of "$1" "$2")"
    [ "$r" -gt 180 ] && [ "$g" -lt 110 ] && [ "$b" -lt 90 ]
}
is_grey() {  # is_grey X Y: mid grey, the three channels alike
    local r g b; IFS=, read -r r g b <<<"$(rgb_of "$1" "$2")"
    [ "$r" -ge 100 ] && [ "$r" -le 160 ] && [ "$r" = "$g" ] && [ "$g" = "$b" ]
}
is_white() {
    local r g b; IFS=, read -r r g b <<<"$(rgb_of "$1" "$2")"
    [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]
}
is_dark() { [ "$(rgb_of "$1" "$2")" = "0,0,0" ]; }

# What the frame of each showing saver looks like on a 1024 x 768 screen. The 187 x 199
# frame lies at (418, 284)-(604, 482); the 1 x 1 frame at (512, 384); the 1600 x 1200 frame
# covers the screen. A decoder may or may not take a JPEG cut short (the loader leaves that
# to it); one that does shows at least the picture's top rows.
looks_right() {  # looks_right KIND
    case $1 in
        red) is_red 418 284 && is_red 604 482 && is_red 511 383 && is_dark 417 383 && is_dark 605 383 ;;
        grey) is_grey 418 284 && is_grey 604 482 && is_dark 417 383 && is_dark 605 383 ;;
        top-red) is_red 418 284 && is_red 511 300 ;;  # a picture cut short has its top rows
        dot) is_white 512 384 && is_dark 511 384 && is_dark 513 384 && is_dark 512 383 ;;
        screen) is_red 0 0 && is_red 1023 767 && is_red 511 383 && is_red 1023 0 && is_red 0 767 ;;
        black) is_dark 511 383 && is_dark 418 284 && is_dark 100 100 && region_has_white "$SHOT" 214x28+800+730 ;;
        *) return 1 ;;
    esac
}

crash_window() { xdotool search --onlyvisible --name 'Program Error|Wine' 2>/dev/null | head -n 1; }

# run_case NAME EXPECTED SAVER: EXPECTED is "error", "show:KIND" or "error|show:KIND".
run_case() {
    local name=$1 expected=$2 saver=$3 folder before observed status window
    folder=$(dirname "$saver")
    before=$(listing "$folder")
    xdotool mousemove 0 0
    local started=$SECONDS
    start_player "$saver" /s
    # The show's window can appear before the loader's message box, which comes from the
    # first layout: wait for either, then give the message a moment to follow.
    observed="nothing within 30 s"
    local deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ]; do
        if wait_window "(Error|$PRODUCT)" 1 >/dev/null; then observed=window; break; fi
        [ "$(wait_player 0)" != running ] && { observed="exited with status $(cat "$PLAYER_STATUS")"; break; }
    done
    if [ "$observed" = window ]; then
        sleep 2
        if window=$(wait_window "Error" 1); then observed=error
        elif wait_window "$PRODUCT" 1 >/dev/null; then observed=show
        else observed="the window went away"; fi
    fi
    if [ "$observed" = error ]; then
        local took=$((SECONDS - started))
        check "$name: the message within 10 s of the start (${took} s)" [ "$took" -le 10 ]
        focus_and_key "$window" Return
        status=$(wait_player 10)
        observed="error box; after OK status $status"
    elif [ "$observed" = show ]; then
        SHOT=$E2E_WORK/$name.png
        screenshot "$SHOT"
        local kind=${expected##*show:} seen=wrong
        looks_right "$kind" && seen=$kind
        check "$name: no message box while the show runs" [ -z "$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null)" ]
        check "$name: the show is still running" [ "$(wait_player 0)" = running ]
        xdotool click 1
        status=$(wait_player 10)
        observed="show ($seen); after a click status $status"
    fi
    stop_player
    check "$name: no crash window" [ -z "$(crash_window)" ]
    check "$name: no player process left" no_player_left
    case $expected in
        error) check "$name: the corrupt-file message, then a clean end" \
                   [ "$observed" = "error box; after OK status 0" ] ;;
        show:*) check "$name: the show as expected, then a clean end" \
                    [ "$observed" = "show (${expected#show:}); after a click status 0" ] ;;
        "error|show:"*) check "$name: the message or the show, then a clean end" \
                            [ "$observed" = "error box; after OK status 0" -o \
                              "$observed" = "show (${expected##*show:}); after a click status 0" ] ;;
    esac
    check "$name: nothing written or deleted in its folder" [ "$(listing "$folder")" = "$before" ]
    record "$name" "$expected" "$observed"
}

# A folder of its own for each saver, so the listing shows what this run left there.
own_folder() {  # own_folder NAME: copies the made saver NAME into its folder, prints its path
    mkdir -p "$E2E_WORK/cases/$1"
    cp "$made/$1.scr" "$E2E_WORK/cases/$1/$1.scr"
    echo "$E2E_WORK/cases/$1/$1.scr"
}

while read -r name expected; do
    run_case "$name" "$expected" "$(own_folder "$name")"
done <<'EOF'
plain                   show:red
bare-template           error
header-cut-short        error
framecount-0            show:black
framecount-minus-1      show:black
framecount-1025         show:black
framecount-2147483647   show:black
framesize-0             error
framesize-minus-1       error
framesize-2147483647    error
framesize-past-end      error
random-record           error
jpeg-cut-in-half        error|show:top-red
claims-40000x40000      error
claims-32767x32767      error
claims-20000x20000      error
stray-bytes-hide-a-claim error
bmp-frame               error
progressive             show:red
greyscale               show:grey
one-pixel               show:dot
larger-than-screen      show:screen
bytes-after-last-record show:red
EOF

# A folder that cannot be written: a read-only tmpfs where mounting is allowed, otherwise a
# folder without write permission (which does not bind root).
readonly_dir=$E2E_WORK/read-only
mkdir -p "$readonly_dir"
if mount -t tmpfs -o size=4m tmpfs "$readonly_dir" 2>/dev/null; then
    cp "$made/plain.scr" "$readonly_dir/read-only.scr"
    if mount -o remount,ro "$readonly_dir" 2>/dev/null; then
        how="read-only tmpfs"
    else
        how="tmpfs left writable: remount refused"
    fi
else
    cp "$made/plain.scr" "$readonly_dir/read-only.scr"
    chmod 555 "$readonly_dir"
    how="chmod 555$([ "$(id -u)" = 0 ] && echo ', ignored by root')"
fi
log "read-only folder: $how"
if touch "$readonly_dir/probe" 2>/dev/null; then
    rm -f "$readonly_dir/probe"
    how+="; still writable here"
    log "NOTE no read-only folder could be made here ($how): the case runs all the same"
else
    pass "the folder refuses a new file ($how)"
fi
run_case "read-only-folder" "show:red" "$readonly_dir/read-only.scr"
TABLE[-1]+=" [$how]"
umount "$readonly_dir" 2>/dev/null || chmod 755 "$readonly_dir"

# A path with letters beyond ASCII in the folder and in the name.
unicode_dir="$E2E_WORK/Écran-ñ-日本語"
mkdir -p "$unicode_dir"
cp "$made/plain.scr" "$unicode_dir/Sauvé-écran-✓.scr"
run_case "non-ascii-path" "show:red" "$unicode_dir/Sauvé-écran-✓.scr"

{
    printf '\n%-26s %-22s %s\n' saver expected observed
    printf '%s\n' "${TABLE[@]}"
    printf '\n'
} >&2
e2e_end
