#!/usr/bin/env bash
# The settings dialog under Wine: how it opens, what it looks like at 96 dpi, and what each
# way of closing it leaves in the settings store.
#
# Environment (all optional): E2E_DISPLAY (as in lib.sh), WINEPREFIX (default
# /tmp/wine-dialog), PLAYER (default: build the win64 preset and use its player).
set -u
export WINEPREFIX=${WINEPREFIX:-/tmp/wine-dialog${E2E_DISPLAY:+-$E2E_DISPLAY}}
source "$(dirname "$0")/lib.sh"

if [ "$PLAYER" = "$E2E_ROOT/build/win64/lumenweave.scr" ]; then
    (cd "$E2E_ROOT" && cmake --preset win64 >/dev/null && cmake --build --preset win64 -j2 >/dev/null) ||
        { echo "the win64 player does not build"; echo "0 passed, 1 failed"; exit 1; }
fi

e2e_begin

CAPTION="$PRODUCT Settings"
# send_keys WINDOW KEY...: real key presses to the focused window. Wine drops the synthetic
# events that "xdotool key --window" sends.
send_keys() {
    local window=$1; shift
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --delay 150 "$@"
}

# open_dialog ARGS...: starts the player and waits for the dialog; sets DIALOG.
open_dialog() {
    start_player "$PLAYER" "$@"
    DIALOG=$(wait_window "$CAPTION" 20)
}

# closes_with NAME EXPECTED_STORE ARGS_FOR_XDOTOOL_KEY...: with an empty store, opens the
# dialog, sends the keys, and checks that the player ends and what it stored.
closes_with() {
    local name=$1 expected=$2; shift 2
    reg_delete_options
    if ! open_dialog /c; then fail "$name: the dialog opens"; stop_player; return; fi
    send_keys "$DIALOG" "$@"
    local status
    status=$(wait_player 15)
    if [ "$status" != 0 ]; then
        fail "$name: the player ends with status 0 (got $status)"
    else
        local got
        got=$(stored_options)
        if [ "$got" = "$expected" ]; then pass "$name stores: $got"; else fail "$name stores: $got, expected $expected"; fi
    fi
    stop_player
    check "$name: no player left" no_player_left
}

# Pixels of the screenshot's client area $client, whose empty background colour is $face.
at() { pixel "$client" "$1" "$2"; }
is_face() { [ "$(at "$1" "$2")" = "$face" ]; }
not_face() { ! is_face "$1" "$2"; }
spans() {  # spans LEFT RIGHT ROW: columns LEFT and RIGHT drawn on, their outer neighbours not
    not_face "$1" "$3" && not_face "$2" "$3" && is_face $(($1 - 1)) "$3" && is_face $(($2 + 1)) "$3"
}
ends_at_row() { not_face "$1" "$2" && is_face "$1" $(($2 + 1)); }
darkest() { convert "$client" -crop "$1" +repage -colorspace Gray -format '%[fx:int(255*minima)]' info:; }
# ink_span WxH+X+Y: the first and the last column in the region that are drawn on.
ink_span() {
    convert "$client" -crop "$1" -fuzz 10% -trim -format '%X %w' info: |
        awk '{ printf "%d %d", $1, $1 + $2 - 1 }'
}
# banner_error WIDTH HEIGHT: how far the top of the client area is from the banner picture
# scaled to WIDTH x HEIGHT (root mean square error, 0..1).
banner_error() {
    convert "$E2E_ROOT/resources/banner.jpg" -resize "$1x$2!" "$E2E_WORK/expected-banner.png"
    convert "$client" -crop "$1x$2+0+0" +repage "$E2E_WORK/shown-banner.png"
    compare -metric RMSE "$E2E_WORK/expected-banner.png" "$E2E_WORK/shown-banner.png" null: 2>&1 |
        sed 's/.*(\(.*\))/\1/'
}

# ---- Appearance at 96 dpi, empty store ----------------------------------------------------
reg_delete_options
if open_dialog /c; then
    pass '"/c" opens the dialog'
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$DIALOG")"  # X, Y, WIDTH, HEIGHT of the client area
    check "the client area is 400 x 233 (got ${WIDTH}x${HEIGHT})" [ "${WIDTH}x${HEIGHT}" = 400x233 ]
    shot=$E2E_WORK/dialog.png
    screenshot "$shot"
    convert "$shot" -crop "400x233+$X+$Y" +repage "$E2E_WORK/client.png"
    client=$E2E_WORK/client.png
    face=$(pixel "$client" 5 200)

    # The banner is the picture itself, unscaled, across the top 75 rows.
    error=$(banner_error 400 75)
    check "the banner fills the top 400 x 75 pixels (RMSE $error)" awk -v e="$error" 'BEGIN { exit !(e < 0.03) }'
    check "the etched rule: light grey row 75" [ "$(at 0 75),$(at 399 75)" = "192,192,192,192,192,192" ]
    check "the etched rule: white row 76" [ "$(at 0 76),$(at 399 76)" = "255,255,255,255,255,255" ]
    check "nothing drawn below the rule" is_face 200 77

    # Each control's left and right edges fall on the pixel columns of the layout.
    check "frame Effects spans columns 20..157" spans 20 157 140
    check "frame Speed spans columns 169..378" spans 169 378 140
    check "scroll bar spans columns 181..364" spans 181 364 145
    check "button OK spans columns 217..294" spans 217 294 205
    check "button Cancel spans columns 300..377" spans 300 377 205
    check "the buttons' bottom edge is row 217" ends_at_row 250 217

    # The labels' text lies inside their boxes, and nothing is drawn just outside them.
    check "the label Slow is drawn at 181,120" [ "$(darkest 23x13+181+120)" -lt 128 ]
    check "the label Fast is drawn at 344,120" [ "$(darkest 20x13+344+120)" -lt 128 ]
    check "nothing between the labels" [ "$(region_colours "$client" 130x13+208+120)" = 1 ]
    # The labels size themselves to their text in whatever font the system gives them: here
    # "Fast" is wider than its 20-pixel box, so it is drawn whole only if the label grew to
    # the left, its right edge staying at column 363.
    read -r fast_left fast_right <<<"$(ink_span 56x14+310+119)"
    check "the label Fast is drawn whole, ending by column 363 (ink at $fast_left..$fast_right)" \
        [ "$fast_left" -lt 344 -a "$fast_right" -ge 360 -a "$fast_right" -le 363 ]
    # Moving and Reverse are checked, Stretch is not: look for dark pixels in each box.
    check "Moving is checked" [ "$(darkest 9x9+57+111)" -lt 64 ]
    check "Reverse is checked" [ "$(darkest 9x9+57+134)" -lt 64 ]
    check "Stretch is clear" [ "$(darkest 9x9+57+157)" -gt 192 ]
    # The thumb stands at 75 of 1..150, in the middle of the track between the arrows: a
    # plain face-coloured block there, the track's checked pattern to either side.
    check "the scroll bar's thumb is in the middle" [ "$(region_colours "$client" 10x1+267+145)" = 1 ]
    check "the track shows left of the thumb" [ "$(region_colours "$client" 10x1+210+145)" -gt 1 ]
    check "the track shows right of the thumb" [ "$(region_colours "$client" 10x1+320+145)" -gt 1 ]
    send_keys "$DIALOG" Escape
    wait_player 15 >/dev/null
    stop_player
else
    fail '"/c" opens the dialog'
    stop_player
fi

# ---- What each way of closing stores ------------------------------------------------------
# Tab order: OK, Cancel, Moving, Reverse, Stretch, the scroll bar; focus starts on OK.
closes_with "Enter on an empty store" "Moving=1 Stretch=0 Reverse=1 Speed=75" Return
closes_with "Space on Moving, then Enter" "Moving=0 Stretch=0 Reverse=1 Speed=75" Tab Tab space Return
closes_with "Space on Stretch, then Enter" "Moving=1 Stretch=1 Reverse=1 Speed=75" Tab Tab Tab Tab space Return
closes_with "Right arrow on the scroll bar, then Enter" "Moving=1 Stretch=0 Reverse=1 Speed=76" Tab Tab Tab Tab Tab Right Return
closes_with "Page Down on the scroll bar, then Enter" "Moving=1 Stretch=0 Reverse=1 Speed=85" Tab Tab Tab Tab Tab Next Return
closes_with "End on the scroll bar, then Enter" "Moving=1 Stretch=0 Reverse=1 Speed=150" Tab Tab Tab Tab Tab End Return
closes_with "Escape after changes" none Tab Tab space Tab Tab Tab Right Escape
closes_with "the close command (Alt+F4) after changes" none Tab Tab space alt+F4
closes_with "Cancel pressed with Space" none Tab space

# ---- Stored values are shown and kept ------------------------------------------------------
reg_add "$OPTIONS" /v Moving /t REG_SZ /d maybe
reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 1
reg_add "$OPTIONS" /v Reverse /t REG_SZ /d TRUE
reg_add "$OPTIONS" /v Speed /t REG_SZ /d 200
if open_dialog /c; then
    send_keys "$DIALOG" Return
    wait_player 15 >/dev/null
    got=$(stored_options)
    check "an odd store comes back normalised ($got)" [ "$got" = "Moving=0 Stretch=1 Reverse=1 Speed=75" ]
else
    fail "the dialog opens over an odd store"
fi
stop_player

# ---- Mouse: arrow and track clicks ----------------------------------------------------------
reg_delete_options
if open_dialog /c; then
    eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
    xdotool mousemove $((X + 357)) $((Y + 145)) click 1   # right arrow: +1
    sleep 0.5
    xdotool mousemove $((X + 340)) $((Y + 145)) click 1   # track right of the thumb: +10
    sleep 0.5
    send_keys "$DIALOG" Return
    wait_player 15 >/dev/null
    got=$(stored_options)
    check "an arrow click and a track click store 86 ($got)" [ "$got" = "Moving=1 Stretch=0 Reverse=1 Speed=86" ]
else
    fail "the dialog opens for mouse clicks"
fi
stop_player

# ---- The banner opens the product page and leaves the dialog open -----------------------------
reg_delete_options
if open_dialog /c; then
    eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
    xdotool mousemove $((X + 200)) $((Y + 30)) click 1
    sleep 3
    check "after a banner click the dialog stays open" wait_window "$CAPTION" 1 >/dev/null
    send_keys "$DIALOG" Escape
    status=$(wait_player 15)
    check "after a banner click Escape still ends the player (status $status)" [ "$status" = 0 ]
    got=$(stored_options)
    check "a banner click stores nothing ($got)" [ "$got" = none ]
else
    fail "the dialog opens for a banner click"
fi
stop_player

# ---- Other command lines that open it -------------------------------------------------------
for args in "" "/c:1234"; do
    if open_dialog $args; then
        pass "\"$args\" opens the dialog"
        send_keys "$DIALOG" Escape
        status=$(wait_player 15)
        check "\"$args\": Escape ends the player with status 0" [ "$status" = 0 ]
    else
        fail "\"$args\" opens the dialog"
    fi
    stop_player
    check "\"$args\": no player left" no_player_left
done

# ---- At 144 dpi everything scales by one and a half ------------------------------------------
reg_add "$DESKTOP" /v LogPixels /t REG_DWORD /d 144
if open_dialog /c; then
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
    check "at 144 dpi the client area is 600 x 350 (got ${WIDTH}x${HEIGHT})" [ "${WIDTH}x${HEIGHT}" = 600x350 ]
    screenshot "$E2E_WORK/dialog-144.png"
    convert "$E2E_WORK/dialog-144.png" -crop "600x350+$X+$Y" +repage "$E2E_WORK/client-144.png"
    client=$E2E_WORK/client-144.png
    face=$(pixel "$client" 5 300)
    check "at 144 dpi frame Effects spans columns 30..236" spans 30 236 210
    check "at 144 dpi frame Speed spans columns 254..568" spans 254 568 210
    error=$(banner_error 600 113)
    check "at 144 dpi the banner is stretched over 600 x 113 pixels (RMSE $error)" awk -v e="$error" 'BEGIN { exit !(e < 0.05) }'
    check "at 144 dpi the rule starts at row 113" [ "$(pixel "$client" 0 113)" = 192,192,192 ]
    send_keys "$DIALOG" Escape
    wait_player 15 >/dev/null
else
    fail "the dialog opens at 144 dpi"
fi
stop_player
"$WINE" reg delete "$DESKTOP" /v LogPixels /f >"$E2E_WORK/reg.out" 2>&1

e2e_end
