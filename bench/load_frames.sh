#!/usr/bin/env bash
# How long LoadFrames takes under Wine, and how much memory the decoded frames hold, for
# the reference-like saver (15 frames of 187 x 199) and a 1024-frame saver of the same
# kind. Baseline in the same run: libjpeg-turbo's djpeg decoding the same JPEG files, one
# process per file as a whole-process measure.
#
#   bench/load_frames.sh [RUNS]     (default 3 runs of each)
#
# Needs the win64 build (cmake --preset win64 && cmake --build --preset win64), wine64,
# Xvfb, ImageMagick and djpeg. Uses DISPLAY :${BENCH_DISPLAY:-41} and its own WINEPREFIX.
# Output: build/bench-load-frames/load_frames.txt (also printed).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
repo=$(pwd)
runs=${1:-3}
work=$repo/build/bench-load-frames
display=:${BENCH_DISPLAY:-41}
export WINEPREFIX=${BENCH_WINEPREFIX:-/tmp/wine-bench-load-frames} WINEDEBUG=-all DISPLAY=$display
wine=/usr/lib/wine/wine64
scrpack=$repo/build/win64/host/scrpack
template=$repo/build/win64/lumenweave.scr
[ -x "$scrpack" ] && [ -f "$template" ] || { echo "$0: build the win64 preset first" >&2; exit 1; }
mkdir -p "$work"

# The program (the player's core and back end, without its process entry) is built with
# the win64 preset; a copy per saver, since each loads the saver named after itself.
cp "$repo/build/win64/load_frames_bench.exe" "$work/load15.exe"
cp "$repo/build/win64/load_frames_bench.exe" "$work/load1024.exe"

# The savers: the reference-like one and 1024 frames of the same kind (made once).
[ -f "$work/reference-like.scr" ] ||
    scripts/make-reference-fixture.sh --scrpack "$scrpack" --template "$template" "$work" >/dev/null
[ -f "$work/reference-like-1024.scr" ] ||
    scripts/make-reference-fixture.sh --scrpack "$scrpack" --template "$template" --frames 1024 "$work" >/dev/null
cp "$work/reference-like.scr" "$work/load15.scr"
cp "$work/reference-like-1024.scr" "$work/load1024.scr"

xvfb=
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 2
fi
cleanup() {
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb"
}
trap cleanup EXIT
[ -d "$WINEPREFIX" ] || $wine wineboot -i >"$work/wineboot.log" 2>&1

value() { awk -v k="$1" '{ sub(/\r$/, ""); for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' "$2"; }

report=$work/load_frames.txt
{
echo "LoadFrames under wine64 against djpeg, $(date -u +%F), $runs runs each"
for n in 15 1024; do
    frames=$work/reference-frames; [ "$n" = 15 ] || frames=$work/reference-frames-$n
    for ((r = 1; r <= runs; r++)); do
        /usr/bin/time -f '%e %M' -o "$work/time.txt" $wine "$work/load$n.exe" >"$work/load.txt" 2>&1
        read -r wall rss <"$work/time.txt"
        start=$(date +%s.%N)
        for f in "$frames"/frame-*.jpg; do djpeg -outfile /dev/null "$f"; done
        djpeg_s=$(echo "$(date +%s.%N) - $start" | bc)
        load_ms=$(value load_ms "$work/load.txt")
        [ -n "$load_ms" ] || { cat "$work/load.txt"; exit 1; }
        printf '%4d frames run %d: LoadFrames %8.1f ms (%.3f ms/frame); djpeg loop %8.1f ms (%.3f ms/frame); ratio %.1f\n' \
            "$n" "$r" "$load_ms" "$(value per_frame_ms "$work/load.txt")" \
            "$(echo "$djpeg_s * 1000" | bc)" "$(echo "$djpeg_s * 1000 / $n" | bc -l)" \
            "$(echo "$load_ms / ($djpeg_s * 1000)" | bc -l)"
        printf '     memory: frames x w x h x 4 = %s MB; private bytes peak %s MB (growth %s MB); working set peak %s MB; whole process %.1f s, max RSS %d MB\n' \
            "$(value frames_x_w_x_h_x_4_mb "$work/load.txt")" "$(value private_peak_mb "$work/load.txt")" \
            "$(value private_growth_mb "$work/load.txt")" "$(value working_set_peak_mb "$work/load.txt")" \
            "$wall" $((rss / 1024))
    done
    rate=$(tjbench "$frames/frame-0001.jpg" -benchtime 1 -warmup 0.5 -quiet -nowrite | awk '$1 == "BGR" { print $NF }')
    printf '     tjbench decode of frame 1 alone: %s Mpixels/s = %.3f ms/frame\n' "$rate" "$(echo "187 * 199 / ($rate * 1000)" | bc -l)"
done
} | tee "$report"
