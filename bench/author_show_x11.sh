#!/usr/bin/env bash
# The author's show on the native X11 player, on its own 1920 x 1080 x 24 Xvfb: a slideshow of
# photos fitted to 1920 x 1080, 5 s a frame, filling the screen, beside the same frames
#   cuts:      cut from frame to frame, still (the baseline: one drawing a frame)
#   fade+pan:  1 s fades, pan and zoom (the server scales and blends every drawing)
#   fade+pan, kept as JPEG: the same with LUMENWEAVE_DECODED_BUDGET_MB=0, so each frame is
#              decoded ahead as the show comes to the one before it
# For each, over BENCH_SECONDS from 3 s after the start: drawings a second (the player's own
# count of the copies of its off-screen buffer to the window, which it prints at its end when
# LUMENWEAVE_COUNT_DRAWINGS is set, over the time from its first drawing), the CPU of the
# player and of the X server as a share of one core, the player's memory (VmRSS at the end,
# VmHWM) and the X server's (VmRSS, and the pixmap bytes xrestop gives for the player).
#
#   bash bench/author_show_x11.sh [PLAYER] [TEMPLATE]
#     defaults: build/native/lumenweave-x11 build/win64/lumenweave.scr
#   BENCH_SECONDS (30)   seconds each show is measured
#   BENCH_PHOTOS (/usr/share/backgrounds): JPEGs under it become the frames (at most 8, the
#     photos of nature first): the wallpapers of Debian's mate-backgrounds and
#     gnome-backgrounds.
#
# Needs Xvfb, xrestop, ImageMagick, python3. Run it on a quiet machine: it prints the load
# average at its start and end.
set -u
export LC_ALL=C MAGICK_THREAD_LIMIT=1
cd "$(dirname "$0")/.." || exit 1
ROOT=$(pwd)
source scripts/x_display.sh
player=$(realpath -m "${1:-build/native/lumenweave-x11}")
template=$(realpath -m "${2:-build/win64/lumenweave.scr}")
seconds=${BENCH_SECONDS:-30}
photos=${BENCH_PHOTOS:-/usr/share/backgrounds}

die() { echo "author_show_x11.sh: $*" >&2; exit 1; }
[ -x "$player" ] || die "no player at $player"
[ -f "$template" ] || die "no template player at $template"
for tool in Xvfb xrestop convert python3; do command -v "$tool" >/dev/null || die "$tool is missing"; done
# Photos first (a folder named nature), one size of each picture (Elephants_3840x2160.jpg is
# Elephants.jpg again).
mapfile -t sources < <(find "$photos" -name '*.jpg' -size +200k 2>/dev/null |
    awk '{ stem = $0; sub(/.*\//, "", stem); sub(/(_[0-9]+x[0-9]+)?\.jpg$/, "", stem)
           print (index($0, "/nature/") ? 0 : 1), stem, $0 }' |
    sort | awk '!seen[$2]++ { print $3 }' | head -8)
[ "${#sources[@]}" -ge 2 ] ||
    die "fewer than two photos under $photos (apt-get install mate-backgrounds gnome-backgrounds)"

work=$(mktemp -d /tmp/lumenweave-author-bench.XXXXXX)
show_pid=
cleanup() {
    [ -n "$show_pid" ] && kill -9 "$show_pid" 2>/dev/null
    x_display_stop
    rm -rf "$work"
}
trap cleanup EXIT

frames=()
for source in "${sources[@]}"; do
    out=$work/frame-${#frames[@]}.jpg
    convert "$source" -resize '1920x1080^' -gravity center -extent 1920x1080 -quality 90 \
        -sampling-factor 4:2:0 "$out" || die "cannot fit $source"
    frames+=("$out")
done
# 75 ticks = 5 s a frame; 15 ticks = a 1 s fade.
make_saver() {  # make_saver OUT CHOICES
    python3 - "$ROOT/scripts" "$template" "$@" "${frames[@]}" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from saver_format import show_saver
template, out, choices, *frames = sys.argv[2:]
data = show_saver(open(template, "rb").read(), [open(f, "rb").read() for f in frames],
                  [75] * len(frames), **eval("dict(" + choices + ")"))
open(out, "wb").write(data)
PY
}
make_saver "$work/cuts.scr" "placement='fill', motion='still', order='forward'"
make_saver "$work/fade-pan.scr" "placement='fill', motion='pan-zoom', order='forward', fade_ticks=15"

x_display_start -s 1920x1080x24 -f 70 -l "$work/xvfb.log" || die "no Xvfb"
xvfb_pid=$X_DISPLAY_PID
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
status_mb() { awk -v k="$2:" '$1 == k { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
pixmap_mb() {
    xrestop -b -m 1 2>/dev/null | awk '
        /^[0-9]+ - / { ours = index($0, "Lumenweave") > 0 }
        ours && $1 == "pixmap" && $2 == "bytes" { bytes = $4 }
        END { printf "%.0f", bytes / 1048576 }'
}
calc() { awk "BEGIN { printf \"%.1f\", $1 }"; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "${#frames[@]} photos of 1920x1080, 5 s each, on Xvfb 1920x1080; ${seconds} s measured per show"
printf '%-26s %10s %8s %8s %12s %12s %10s\n' show drawings/s player% server% "player MB" "server MB" pixmaps
for row in "cuts|cuts.scr|" "fade+pan|fade-pan.scr|" "fade+pan, kept as JPEG|fade-pan.scr|0"; do
    IFS='|' read -r name saver budget <<<"$row"
    LUMENWEAVE_COUNT_DRAWINGS=1 LUMENWEAVE_DECODED_BUDGET_MB=${budget:-off} \
        "$player" "$work/$saver" 2>"$work/err" &
    show_pid=$!
    sleep 3
    p0=$(cpu_ticks "$show_pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$(date +%s.%N)
    sleep "$seconds"
    p1=$(cpu_ticks "$show_pid"); x1=$(cpu_ticks "$xvfb_pid"); t1=$(date +%s.%N)
    rss=$(status_mb "$show_pid" VmRSS); peak=$(status_mb "$show_pid" VmHWM)
    server=$(status_mb "$xvfb_pid" VmRSS); pixmaps=$(pixmap_mb)
    kill -TERM "$show_pid"
    wait "$show_pid"
    show_pid=
    read -r count ms < <(sed -n 's/.*: \([0-9]*\) drawings in \([0-9]*\) ms.*/\1 \2/p' "$work/err")
    printf '%-26s %10s %8s %8s %12s %12s %10s\n' "$name" "$(calc "1000 * ${count:-0} / ${ms:-1}")" \
        "$(calc "100 * ($p1 - $p0) / $hz / ($t1 - $t0)")" \
        "$(calc "100 * ($x1 - $x0) / $hz / ($t1 - $t0)")" "$rss (peak $peak)" "$server" "$pixmaps"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
