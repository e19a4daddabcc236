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

# A folder of its own for each saver, so the listing shows what this run left there.
own_folder() {  # own_folder NAME: copies the made saver NAME into its folder, prints its path
    mkdir -p "$E2E_WORK/cases/$1"
    cp "$made/$1.scr" "$E2E_WORK/cases/$1/$1.scr"
    echo "$E2E_WORK/cases/$1/$1.scr"
}

while read -r name expected; do
    run_hostile_saver "$name" "$expected" "$(own_folder "$name")"
done < <(grep -v "^#" "$E2E_ROOT/tests/hostile_savers.expected")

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
run_hostile_saver "read-only-folder" "show:red" "$readonly_dir/read-only.scr"
HOSTILE_TABLE[-1]+=" [$how]"
umount "$readonly_dir" 2>/dev/null || chmod 755 "$readonly_dir"

# A path with letters beyond ASCII in the folder and in the name.
unicode_dir="$E2E_WORK/Écran-ñ-日本語"
mkdir -p "$unicode_dir"
cp "$made/plain.scr" "$unicode_dir/Sauvé-écran-✓.scr"
run_hostile_saver "non-ascii-path" "show:red" "$unicode_dir/Sauvé-écran-✓.scr"

print_hostile_table >&2
e2e_end
