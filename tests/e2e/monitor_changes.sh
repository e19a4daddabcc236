#!/usr/bin/env bash
# One full-screen show while the monitors change again and again: a monitor turned off and on,
# moved from the primary's left to its right and back, the primary's resolution changed and
# back, three monitors made one and three again, in turn. After each change has settled, the
# show's window and one cover lie on each monitor and no other window of the player is there,
# each monitor but the primary is black and the frame is centred on the primary. The player's
# memory, what the X server holds for it and its handles, GDI objects and windows are sampled
# after every change; at the end they must be where they were once the first change was undone,
# give or take the margins below, and a click still ends the show. bench/monitor_endurance.sh
# runs the same with hundreds of changes.
# Usage: tests/e2e/monitor_changes.sh [CHANGES] [REPORT_DIR]
#   CHANGES     how many changes (default 24; an odd count gets one more, so that the run ends
#               in the arrangement it started in)
#   REPORT_DIR  where the figures go, as monitor_changes.csv and monitor_changes.txt (default:
#               only the summary, on stderr)
set -u
E2E_MONITORS=1
source "$(dirname "$0")/lib.sh"
CHANGES=${1:-24}
CHANGES=$((CHANGES + CHANGES % 2))
REPORT_DIR=${2:-}

# How long a change may take to settle. The player follows within a second on a quiet machine;
# this run waits longer, since the point is where things end up, not how fast.
SETTLE_SECONDS=10

# The starting arrangement, in X's terms (X counts from the leftmost monitor's corner, Windows
# from the primary's): an 800 x 600 monitor at 0,0, the 1024 x 768 primary at 800,0 and a
# 640 x 480 one at 1824,0. The pointer rests on the primary's corner, which the show takes for
# no position.
all_three() {
    randr --fb 2464x768 --output DUMMY0 --mode 1024x768 --pos 800x0 --primary \
        --output DUMMY1 --mode 800x600 --pos 0x0 --output DUMMY2 --mode 640x480 --pos 1824x0
}
arrange_monitors() {
    xrandr --addmode DUMMY1 800x600 && xrandr --addmode DUMMY2 640x480 && all_three
}
e2e_begin arrange_monitors
check "Windows sees the three monitors" \
    wait_for 5 wine_sees "3: 0,0 1024x768* -800,0 800x600 1024,0 640x480"

# The changes, in the order they come round. Each even one brings the starting arrangement back.
KINDS=(right_off right_on left_to_right right_to_left primary_800 primary_1024
    three_to_one one_to_three)
right_off() { randr --output DUMMY2 --off --fb 1824x768; }
right_on() { randr --fb 2464x768 --output DUMMY2 --mode 640x480 --pos 1824x0; }
left_to_right() { randr --output DUMMY0 --pos 0x0 --output DUMMY1 --pos 1024x0; }
right_to_left() { randr --output DUMMY1 --pos 0x0 --output DUMMY0 --pos 800x0; }
primary_800() { randr --output DUMMY0 --mode 800x600; }
primary_1024() { randr --output DUMMY0 --mode 1024x768; }
three_to_one() {
    randr --output DUMMY1 --off --output DUMMY2 --off --output DUMMY0 --pos 0x0 --fb 1024x768
}
one_to_three() { all_three; }

reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N  # see monitors.sh
reg_add "$OPTIONS" /v Moving /t REG_SZ /d 0
reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 0
make_red_frames "$E2E_WORK/frames"
saver=$E2E_WORK/changes.scr
"$SCRPACK" pack -o "$saver" --template "$PLAYER" --hide-credit "$E2E_WORK"/frames/frame*.jpg \
    >/dev/null

# monitors: the monitors as X has them now, as WxH+X+Y, the primary first.
monitors() {
    xrandr --current | awk '$2 == "connected" {
        place = $3 == "primary" ? $4 : $3
        if (place !~ /^[0-9]+x[0-9]+\+/) next
        if ($3 == "primary") print place; else others = others place "\n"
    } END { printf "%s", others }'
}
# on_every_monitor: the player's windows lie exactly on the monitors, one on each.
on_every_monitor() { [ "$(player_windows changes.scr)" = "$(monitors | sort)" ]; }
# others_black SHOT: every monitor but the primary is black all over (one reading of the shot).
others_black() {
    local place crops=()
    for place in $(monitors | tail -n +2); do crops+=('(' -clone 0 -crop "$place" +repage ')'); done
    [ ${#crops[@]} -eq 0 ] && return 0
    [ "$(convert "$1" "${crops[@]}" -delete 0 -fuzz 2% -fill white +opaque black \
        -format '%[fx:int(255*maxima)]' info: | tr -d 0)" = "" ]
}
# frame_centred SHOT: the 187 x 199 frame lies in the middle of the primary.
frame_centred() {
    local size width height
    size=$(monitors | head -n 1 | cut -d+ -f1)
    width=${size%x*} height=${size#*x}
    [ "$(frame_on_primary "$1")" = "187x199+$(((width - 187) / 2))+$(((height - 199) / 2))" ]
}
# settled_picture: a screenshot shows both of the above. (MIFF, which is quick to write and read.)
SHOT=$E2E_WORK/now.miff
settled_picture() { screenshot "$SHOT" && others_black "$SHOT" && frame_centred "$SHOT"; }

# X moves the pointer while it changes the monitors, onto whichever monitor stays on while the
# one under the pointer is off for a moment, and the show would take that for a movement and
# end. So another client holds the pointer while the monitors change: the show sees none of
# those moves. Once the windows have followed, the pointer goes back on the primary's corner,
# and is let go there. With one monitor it stays held until there are more: the show's window
# then fills the whole desktop, and Wine, given the pointer, would confine it there with a grab
# of its own (as if the show had clipped the cursor), and see the next change move it.
# The holder is one small X client for the whole run, told "hold" or "free" on its input.
coproc HOLDER {
    exec python3 -u -c '
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)
for line in sys.stdin:
    if line.strip() == "hold":
        # owner_events False, no event mask, both modes asynchronous, no confinement or cursor
        status = x.XGrabPointer(display, root, 0, 0, 1, 1, 0, 0, 0)
        print("held" if status == 0 else "not held: %d" % status)
    else:
        x.XUngrabPointer(display, 0)
        x.XSync(display, 0)
        print("free")'
}
HELD=0
tell_holder() {  # tell_holder WORD ANSWER: true when the holder answers so
    local answer=
    echo "$1" >&"${HOLDER[1]}" && read -r -t 5 answer <&"${HOLDER[0]}"
    [ "$answer" = "$2" ] || { log "the pointer's holder, told $1: ${answer:-no answer}"; return 1; }
}
hold_pointer() {
    [ "$HELD" = 1 ] || { tell_holder hold held && HELD=1; }
}
release_pointer() {  # puts the pointer on the primary's corner and lets it go
    local corner
    [ "$(monitors | wc -l)" -gt 1 ] || return 0
    corner=$(monitors | head -n 1 | cut -d+ -f2-)
    xdotool mousemove "${corner%+*}" "${corner#*+}"
    tell_holder free free && HELD=0
}
# The player's figures, sampled after every change (FIGURES, in order):
#   rss_kb, private_kb    its resident memory, and the part that is its own (not shared), /proc
#   x_windows             the X windows that name its process as their own, shown or not
#   xres_windows, xres_pixmaps, xres_gcs
#                         what the X server holds for its clients (xrestop; a thread of Wine's
#                         may have a connection of its own, so they add up)
#   handles, gdi_objects, wine_windows
#                         its entries in the system's handle list, its GDI handle table and its
#                         windows, as Windows counts them (tests/e2e/host/object_counts.cpp)
# and how far the end's may be above the figures once the first change is undone (MARGIN):
# windows not at all; pixmaps, GCs, handles and GDI objects by a few, which Wine may keep for
# its own drawing; memory by a few MB, which Wine's own heaps may take in a long run (a cover,
# a buffer or a picture leaked at each change would take far more).
FIGURES=(rss_kb private_kb x_windows xres_windows xres_pixmaps xres_gcs
    handles gdi_objects wine_windows)
declare -A MARGIN=([rss_kb]=4096 [private_kb]=4096 [x_windows]=0 [xres_windows]=0
    [xres_pixmaps]=3 [xres_gcs]=3 [handles]=3 [gdi_objects]=3 [wine_windows]=0)
COUNTS=$(dirname "$PLAYER")/object_counts.exe
x_windows() { xdotool search --pid "$PID" 2>/dev/null | wc -l; }
sample() {  # sample: the figures now, as CSV; empty once the player has gone
    local rss private xres counts
    rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$PID/status" 2>/dev/null)
    private=$(awk '$1 ~ /^Private_(Clean|Dirty):$/ { sum += $2 } END { print sum }' \
        "/proc/$PID/smaps_rollup" 2>/dev/null)
    [ -n "$rss" ] || { printf '%*s' $((${#FIGURES[@]} - 1)) '' | tr ' ' ','; return; }
    xres=$(xrestop -b -m 1 2>/dev/null | awk -v pid="$PID" '
        /^[0-9]+ - / { mine = $0 ~ ("PID: *" pid " *\\)") }
        mine && $1 == "windows" { w += $3 } mine && $1 == "pixmaps" { p += $3 }
        mine && $1 == "GCs" { g += $3 } END { print w + 0 "," p + 0 "," g + 0 }')
    counts=$("$WINE" "$COUNTS" changes.scr 2>/dev/null | tr -d '\r' | awk '/^pid=/ {
        for (i = 1; i <= NF; i++) { split($i, f, "="); v[f[1]] = f[2] }
        print v["handles_list"] "," v["gdi_table"] "," v["windows"]; exit }')
    echo "$rss,$private,$(x_windows),$xres,${counts:-,,}"
}
# figure NAME LINE: the named figure of a CSV line (change,kind,monitors,seconds,settle_ms,FIGURES)
figure() {
    local i
    for i in "${!FIGURES[@]}"; do
        [ "${FIGURES[$i]}" = "$1" ] && { cut -d, -f$((i + 6)) <<<"$2"; return; }
    done
}
# windows_as_expected: X and Windows both count the show's window, a cover on each other
# monitor and the one input-method window that Wine makes for the show's thread.
windows_as_expected() {
    local line=$1 expected
    expected=$(($(monitors | wc -l) + 1))
    [ "$(figure x_windows "$line")" = "$expected" ] &&
        [ "$(figure wine_windows "$line")" = "$expected" ]
}

# The show, with the pointer on the primary's corner.
xdotool mousemove 800 0
start_player "$saver" /s
if ! wait_window "$PRODUCT" 20 >/dev/null || ! wait_for 10 on_every_monitor; then
    fail "the show's window and the covers appear (player: $(wait_player 0))"
    e2e_end
    exit 1
fi
PID=$(player_pids | head -n 1)
sleep 1

csv=$E2E_WORK/monitor_changes.csv
echo "change,kind,monitors,seconds,settle_ms,$(tr ' ' , <<<"${FIGURES[*]}")" >"$csv"
echo "0,start,3,0,0,$(sample)" >>"$csv"
CHECKS=("the pointer is held during the change" "xrandr makes the change"
    "the show's window and the covers lie on the monitors"
    "no window beyond the show's, the covers and Wine's one"
    "every monitor but the primary is black" "the frame is centred on the primary"
    "the show runs on")
declare -A FAULTS=()
fault() {  # fault CHECK: a check that failed after this change
    FAULTS[$1]=$((${FAULTS[$1]:-0} + 1))
    log "after change $change ($kind): $1 failed"
}
started=$(date +%s%3N)
made=0
for change in $(seq 1 "$CHANGES"); do
    kind=${KINDS[$(((change - 1) % ${#KINDS[@]}))]}
    hold_pointer || fault "the pointer is held during the change"
    "$kind" || fault "xrandr makes the change"
    made=$change
    before=$(date +%s%3N)
    wait_for "$SETTLE_SECONDS" on_every_monitor ||
        fault "the show's window and the covers lie on the monitors"
    settle_ms=$(($(date +%s%3N) - before))
    release_pointer
    # The covers and the frame are drawn a moment after the windows move.
    if ! wait_for 3 settled_picture; then
        others_black "$SHOT" || fault "every monitor but the primary is black"
        frame_centred "$SHOT" || fault "the frame is centred on the primary"
    fi
    seconds=$((($(date +%s%3N) - started) / 1000))
    line="$change,$kind,$(monitors | wc -l),$seconds,$settle_ms,$(sample)"
    echo "$line" >>"$csv"
    windows_as_expected "$line" || fault "no window beyond the show's, the covers and Wine's one"
    [ "$(wait_player 0)" = running ] || { fault "the show runs on"; break; }
    [ $((change % 10)) = 0 ] && log "$change changes made"
done
seconds_per_change=$(echo "scale=2; ($(date +%s%3N) - $started) / 1000 / $made" | bc)
kill "$HOLDER_PID" 2>/dev/null

check "$made of $CHANGES changes made" [ "$made" = "$CHANGES" ]
for name in "${CHECKS[@]}"; do
    check "$name after every change (failed after ${FAULTS[$name]:-0})" \
        [ "${FAULTS[$name]:-0}" = 0 ]
done

# The figures once the first change is undone (change 2) against the end's: both in the
# starting arrangement, and past the first-time work of following a change.
first=$(sed -n 4p "$csv")  # the header, the start, change 1, change 2
last=$(tail -n 1 "$csv")
near() {  # near NAME: the end's figure is within the margin of change 2's, both sampled
    local from to
    from=$(figure "$1" "$first") to=$(figure "$1" "$last")
    [[ $from =~ ^[0-9]+$ && $to =~ ^[0-9]+$ ]] || return 1
    if [ "${MARGIN[$1]}" = 0 ]; then
        [ "$to" = "$from" ]
    else
        [ "$to" -le $((from + MARGIN[$1])) ]
    fi
}
summary=$E2E_WORK/monitor_changes.txt
{
    echo "$made changes of the monitors during one show:" \
        "$seconds_per_change s a change with its checks;" \
        "settling $(tail -n +3 "$csv" | cut -d, -f5 | sort -n | awk '{ a[NR] = $1 }
            END { print "in " a[int((NR + 1) / 2)] " ms (median), " a[NR] " ms at most" }')"
    printf '%-14s %10s %10s %10s %10s\n' figure start "change 2" "change $made" margin
    for name in "${FIGURES[@]}"; do
        printf '%-14s %10s %10s %10s %10s\n' "$name" "$(figure "$name" "$(sed -n 2p "$csv")")" \
            "$(figure "$name" "$first")" "$(figure "$name" "$last")" "${MARGIN[$name]}"
    done
} >"$summary"
cat "$summary" >&2
for name in "${FIGURES[@]}"; do
    check "$name at the end within ${MARGIN[$name]} of change 2's" near "$name"
done
if [ -n "$REPORT_DIR" ]; then
    mkdir -p "$REPORT_DIR"
    cp "$csv" "$summary" "$REPORT_DIR/"
    log "figures in $REPORT_DIR/monitor_changes.csv and monitor_changes.txt"
fi

xdotool click 1
check "a click ends the show after the changes" [ "$(wait_player 10)" = 0 ]
check "no player process is left" no_player_left
e2e_end
