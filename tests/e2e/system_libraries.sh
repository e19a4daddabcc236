#!/usr/bin/env bash
# Libraries named like the system's password libraries, planted beside a saver and in the
# current folder, are never loaded: with the password setting on, a click still ends the show
# (this system has no password check of its own) and "/a" still ends quietly, and no planted
# library leaves its marker.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin

marker=$(dirname "$PLAYER")/marker_library.dll
saver_dir=$E2E_WORK/downloads
current_dir=$E2E_WORK/current
mkdir -p "$saver_dir" "$current_dir"
convert -size 64x64 "xc:rgb(224,64,32)" -quality 92 "$E2E_WORK/frame.jpg"
"$SCRPACK" pack -o "$saver_dir/planted.scr" --template "$PLAYER" "$E2E_WORK/frame.jpg" >/dev/null
for dir in "$saver_dir" "$current_dir"; do
    cp "$marker" "$dir/password.cpl"
    cp "$marker" "$dir/mpr.dll"
done

markers() { find "$saver_dir" "$current_dir" -name '*.loaded' -printf '%f '; }

reg_add "$DESKTOP" /v ScreenSaveUsePassword /t REG_DWORD /d 1

# The player runs from the folder that holds the other planted copies.
cd "$current_dir" || exit 1

xdotool mousemove 0 0
start_player "$saver_dir/planted.scr" /s
if wait_window "$PRODUCT" 20 >/dev/null; then
    sleep 1
    xdotool click 1  # where the pointer rests, so no movement ends the show first
    status=$(wait_player 10)
    check "with the password setting on, a click ends the show (status $status)" [ "$status" = 0 ]
else
    fail "the show's window appears"
fi
stop_player

start_player "$saver_dir/planted.scr" /a
status=$(wait_player 15)
check "\"/a\" ends quietly (status $status)" [ "$status" = 0 ]
stop_player
cd "$E2E_ROOT" || exit 1

found=$(markers)
check "no planted library was loaded${found:+ (loaded: $found)}" [ -z "$found" ]
check "no player left" no_player_left

"$WINE" reg delete "$DESKTOP" /v ScreenSaveUsePassword /f >"$E2E_WORK/reg.out" 2>&1
e2e_end
