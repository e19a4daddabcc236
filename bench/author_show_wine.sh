#!/usr/bin/env bash
# The author's show under Wine on a 1920 x 1080 virtual display, played by the x86_64 player:
# photos of 1920 x 1080, 5 s each, with 1 s fades and pan and zoom, beside the same photos
# with fades only and with cuts and no motion. For each: the drawings that reached the screen
# a second, the player's CPU share and its peak memory.
#
# Drawings are counted off the screen, with nothing built into the player: a probe reads the
# screen's middle row (1920 pixels) as fast as it can and counts the reads that find it
# changed. Each drawing is copied to the window whole, so it changes the row at most once, and
# while a frame pans every drawing moves it: the count is each drawing that reached the
# screen, short only of two drawings between two reads (the reads a second are printed too).
# CPU is the player process's user and system time from /proc over the same span; memory its
# peak resident size (VmHWM).
#
# Usage: bench/author_show_wine.sh [SECONDS]   (default 20; each case measures that long)
# Photos: the JPEG wallpapers of Debian's mate-backgrounds package, fitted to 1920 x 1080
# (apt-get install -y mate-backgrounds); without them, plasma pictures stand in.
set -u
cd "$(dirname "$0")/.."
seconds=${1:-20}
source scripts/x_display.sh
x_display_start -s 1920x1080x24 -f 60 || exit 1
screen_server=$X_DISPLAY_PID
E2E_DISPLAY=${DISPLAY#:}
source tests/e2e/lib.sh
e2e_begin

probe=$E2E_WORK/screen_probe
cc -O2 -o "$probe" tests/e2e/screen_probe.c -lX11 || exit 1

photos=()
i=0
for source in /usr/share/backgrounds/mate/nature/*.jpg; do
    [ -f "$source" ] || continue
    i=$((i + 1)); [ $i -gt 8 ] && break
    convert "$source" -resize 1920x1080^ -gravity center -extent 1920x1080 -quality 90 \
        "$E2E_WORK/photo$i.jpg" && photos+=("$E2E_WORK/photo$i.jpg")
done
if [ ${#photos[@]} -eq 0 ]; then
    for i in 1 2 3 4 5 6 7 8; do
        convert -size 1920x1080 -seed "$i" plasma:fractal -quality 90 "$E2E_WORK/photo$i.jpg"
        photos+=("$E2E_WORK/photo$i.jpg")
    done
fi

saver() {  # saver OUT CHOICES: the photos, 75 ticks (5 s) each, with show_saver's CHOICES
    python3 - "$1" "$PLAYER" "${photos[@]}" <<PY
import sys
sys.path.insert(0, "scripts")
import saver_format as f
out, template, frames = sys.argv[1], sys.argv[2], sys.argv[3:]
data = f.show_saver(open(template, "rb").read()[:f.TEMPLATE_SIZE],
                    [open(name, "rb").read() for name in frames], [75] * len(frames), $2)
data[f.TEMPLATE_SIZE + 8] = 1  # no credit line
open(out, "wb").write(data)
PY
}

reg_add "$OPTIONS" /v Moving /t REG_SZ /d 0
reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 0
reg_add "$OPTIONS" /v Reverse /t REG_SZ /d 0
reg_add "$OPTIONS" /v Speed /t REG_SZ /d 75
ticks=$(getconf CLK_TCK)

# measure NAME SAVER FADE_SHARE: FADE_SHARE is the part of the time the drawings counted fall
# in (1 for pans, which run all the time; 0.2 for 1 s fades in 5 s stays).
measure() {
    xdotool mousemove 0 0
    start_player "$2" /s
    wait_window "$PRODUCT" 30 >/dev/null || { echo "$1: no window"; stop_player; return; }
    sleep 4  # past the load and the first frame
    local pid cpu0 cpu1 t0 t1 counts
    pid=$(pgrep -f "$(basename "$2")" | head -n 1)
    cpu0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t0=$(date +%s.%N)
    counts=$("$probe" changes 0 540 1920 $((seconds * 1000)))
    cpu1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t1=$(date +%s.%N)
    local peak
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    stop_player
    awk -v n="$1" -v c=$((cpu1 - cpu0)) -v hz="$ticks" -v a="$t0" -v b="$t1" -v counts="$counts" \
        -v share="$3" -v peak="$peak" 'BEGIN {
            split(counts, k, " "); span = b - a
            printf "%-24s %6.1f drawings/s while it moves (%d changes in %.1f s; %d reads/s)  CPU %5.1f%%  peak %4d MB\n",
                n, k[1] / (span * share), k[1], span, k[2] / span, 100 * c / hz / span, peak / 1024 }'
}

saver "$E2E_WORK/panning.scr" "placement='fill', motion='pan-zoom', order='forward', fade_ticks=15"
saver "$E2E_WORK/fading.scr" "placement='fill', motion='still', order='forward', fade_ticks=15"
saver "$E2E_WORK/cutting.scr" "placement='fill', motion='still', order='forward'"
echo "${#photos[@]} frames of 1920 x 1080, 5 s each, measured over $seconds s each:"
measure "fades, pan and zoom" "$E2E_WORK/panning.scr" 1
measure "fades, still" "$E2E_WORK/fading.scr" 0.2
measure "cuts, still" "$E2E_WORK/cutting.scr" 1
e2e_end >/dev/null
kill "$screen_server" 2>/dev/null
