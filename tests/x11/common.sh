# shellcheck shell=bash
# Shared by the X11 player's suites: a private Xvfb on a free display, the colours on the
# screen, and the tally. Source it after setting X11_WORK (a folder the suite removes).

source "$(dirname "${BASH_SOURCE[0]}")/../tally.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x_display.sh"

# x11_start_server [XVFB ARGS...]: an Xvfb of 1024x768 on the first free display from :60.
x11_start_server() { x_display_start -f 60 -l "$X11_WORK/xvfb.log" -- "$@"; }
x11_stop_server() { x_display_stop; }

# x11_frame_of SAVER: prints "WIDTH HEIGHT R G B" of the saver's first frame (its size and
# mean colour), read straight from the payload: a 10-byte header after the 45,056-byte
# player, then a 32-bit little-endian size and the frame's JPEG data.
x11_frame_of() {
    local size
    size=$(od -An -tu4 -j45066 -N4 "$1" | tr -d ' ')
    [ -n "$size" ] && [ "$size" -gt 0 ] || return 1
    tail -c +45071 "$1" | head -c "$size" >"$X11_WORK/frame1.jpg"
    convert "$X11_WORK/frame1.jpg" -format '%w %h ' info: &&
        convert "$X11_WORK/frame1.jpg" -scale '1x1!' -depth 8 \
            -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]\n' info:
}

# x11_colours X,Y...: one "R G B" line for each point of the screen as it is now.
x11_colours() {
    import -window root "$X11_WORK/screen.png" 2>/dev/null || return 1
    local point format=
    for point in "$@"; do
        format+="%[fx:int(255*p{$point}.r+0.5)] %[fx:int(255*p{$point}.g+0.5)] %[fx:int(255*p{$point}.b+0.5)]\n"
    done
    convert "$X11_WORK/screen.png" -depth 8 -format "$format" info:
}

# x11_near "R G B" "R G B": the two colours differ by at most 24 in each channel (JPEG
# leaves a flat colour a few steps off).
x11_near() {
    local -a a b
    local i d
    read -ra a <<<"$1"
    read -ra b <<<"$2"
    [ ${#a[@]} -eq 3 ] && [ ${#b[@]} -eq 3 ] || return 1
    for i in 0 1 2; do
        d=$((a[i] - b[i]))
        [ "${d#-}" -le 24 ] || return 1
    done
}

# x11_shows_centred W H "R G B": the screen (1024x768) shows a WxH rectangle of that colour
# centred, inset by 4 px at each corner, and black just outside two of its corners.
X11_LAST_COLOURS=
x11_shows_centred() {
    local w=$1 h=$2 colour=$3
    local x0=$(((1024 - w) / 2)) y0=$(((768 - h) / 2))
    local x1=$((x0 + w - 1)) y1=$((y0 + h - 1))
    local inside=("$((x0 + 4)),$((y0 + 4))" "$((x1 - 4)),$((y0 + 4))" "$((x0 + 4)),$((y1 - 4))"
        "$((x1 - 4)),$((y1 - 4))" "$((x0 + w / 2)),$((y0 + h / 2))")
    local outside=("$((x0 - 4)),$((y0 - 4))" "$((x1 + 4)),$((y1 + 4))")
    local lines i=0 line ok=0
    lines=$(x11_colours "${inside[@]}" "${outside[@]}") || return 1
    X11_LAST_COLOURS=$(echo "$lines" | tr '\n' ';')
    while read -r line; do
        if [ $i -lt ${#inside[@]} ]; then
            x11_near "$line" "$colour" || ok=1
        else
            x11_near "$line" "0 0 0" || ok=1
        fi
        i=$((i + 1))
    done <<<"$lines"
    [ $i -eq $((${#inside[@]} + ${#outside[@]})) ] && [ $ok -eq 0 ]
}
