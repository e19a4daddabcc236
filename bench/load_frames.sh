#!/usr/bin/env bash
# How fast a saver's frames load under Wine, against libjpeg-turbo decoding the same files in
# the same run, for a 1-frame saver, the reference-like saver (15 frames of 187 x 199) and a
# 1024-frame saver of the same kind:
#   - LoadFrames in-process (load_frames_bench.exe): total and per frame, and the growth of
#     the process's private memory during the load against FrameCount x W x H x 4;
#   - the time from starting the player with /s to its first frame on screen (the screen read
#     every 10 ms by first_frame_poll), the median of several starts;
#   - tjbench (in-process decode of frame 1, repeated) and djpeg (one process per file).
# Every time is also given as a ratio to tjbench's time per frame, measured in the same run.
#
#   bench/load_frames.sh [RUNS [STARTS]]     (default 1 load and 5 show starts of each)
#
# Needs the win64 build (cmake --preset win64 && cmake --build --preset win64), wine64,
# Xvfb, ImageMagick, libX11's headers, djpeg and tjbench. Uses DISPLAY :${BENCH_DISPLAY:-41}
# and its own WINEPREFIX. Output: build/bench-load-frames/load_frames.txt (also printed).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
repo=$(pwd)
runs=${1:-1}
starts=${2:-5}
work=$repo/build/bench-load-frames
export WINEPREFIX=${BENCH_WINEPREFIX:-/tmp/wine-bench-load-frames} WINEDEBUG=-all
wine=/usr/lib/wine/wine64
scrpack=$repo/build/win64/host/scrpack
template=$repo/build/win64/lumenweave.scr
[ -x "$scrpack" ] && [ -f "$template" ] || { echo "$0: build the win64 preset first" >&2; exit 1; }
mkdir -p "$work"
cc -O2 -Wall -Wextra -Werror -o "$work/first_frame_poll" bench/first_frame_poll.c -lX11

# The savers: the reference-like one, 1024 frames of the same kind (both made once) and its
# first frame alone.
[ -f "$work/reference-like.scr" ] ||
    scripts/make-reference-fixture.sh --scrpack "$scrpack" --template "$template" "$work" >/dev/null
[ -f "$work/reference-like-1024.scr" ] ||
    scripts/make-reference-fixture.sh --scrpack "$scrpack" --template "$template" --frames 1024 "$work" >/dev/null
mkdir -p "$work/reference-frames-1"
cp "$work/reference-frames/frame-0001.jpg" "$work/reference-frames-1/"
"$scrpack" pack -o "$work/reference-like-1.scr" --template "$template" \
    "$work/reference-frames-1/frame-0001.jpg" >/dev/null
# The program (the player's core and back end, without its process entry) and the player
# itself, each copy beside the saver it loads.
for n in 1 15 1024; do
    saver=$work/reference-like-$n.scr; [ "$n" != 15 ] || saver=$work/reference-like.scr
    cp "$repo/build/win64/load_frames_bench.exe" "$work/load$n.exe"
    cp "$saver" "$work/load$n.scr"
    cp "$saver" "$work/show$n.scr"
    # The show's template is today's player: the saver's own template may be older.
    dd if="$template" of="$work/show$n.scr" conv=notrunc status=none
done

source "$repo/scripts/x_display.sh"
x_display_start -n "${BENCH_DISPLAY:-41}" || exit 1
cleanup() {
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    x_display_stop
}
trap cleanup EXIT
[ -d "$WINEPREFIX" ] || $wine wineboot -i >"$work/wineboot.log" 2>&1
# The show centred, at its own size: the frame of 187 x 199 covers (418, 284) .. (604, 482).
options='HKCU\Software\Lumenweave ScreenSaver\Options'
$wine reg add "$options" /v Moving /t REG_SZ /d 0 /f >"$work/reg.log" 2>&1
$wine reg add "$options" /v Stretch /t REG_SZ /d 0 /f >>"$work/reg.log" 2>&1
$wine reg add "$options" /v Speed /t REG_SZ /d 75 /f >>"$work/reg.log" 2>&1

# One load untimed first: the first program of a prefix pays for Wine's own start-up.
$wine "$work/load1.exe" >"$work/warm-up.txt" 2>&1

value() { awk -v k="$1" '{ sub(/\r$/, ""); for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' "$2"; }
calc() { echo "scale=6; $1" | bc -l; }

report=$work/load_frames.txt
{
echo "Frame loading under wine64 against libjpeg-turbo, $(date -u '+%F %H:%M'), $runs run(s) each, $(nproc) cores"
tj_rate=$(tjbench "$work/reference-frames/frame-0001.jpg" -benchtime 1 -warmup 0.5 -quiet -nowrite |
    awk '$1 == "BGR" { print $NF }')
tj_ms=$(calc "187 * 199 / ($tj_rate * 1000)")
printf 'tjbench, frame 1 decoded in-process: %s Mpixels/s = %.3f ms/frame (the ratios below are to this)\n' \
    "$tj_rate" "$tj_ms"
for n in 1 15 1024; do
    frames=$work/reference-frames-$n; [ "$n" != 15 ] || frames=$work/reference-frames
    for ((r = 1; r <= runs; r++)); do
        $wine "$work/load$n.exe" >"$work/load.txt" 2>&1
        load_ms=$(value load_ms "$work/load.txt")
        [ -n "$load_ms" ] || { cat "$work/load.txt"; exit 1; }
        per_frame=$(value per_frame_ms "$work/load.txt")
        start=$(date +%s.%N)
        for f in "$frames"/frame-*.jpg; do djpeg -outfile /dev/null "$f"; done
        djpeg_ms=$(calc "($(date +%s.%N) - $start) * 1000 / $n")
        decoded=$(value frames_x_w_x_h_x_4_mb "$work/load.txt")
        growth=$(value private_growth_mb "$work/load.txt")
        printf '%4d frames run %d: LoadFrames %8.1f ms, %.3f ms/frame = %5.1fx tjbench; djpeg %.3f ms/frame = %5.1fx tjbench\n' \
            "$n" "$r" "$load_ms" "$per_frame" "$(calc "$per_frame / $tj_ms")" "$djpeg_ms" "$(calc "$djpeg_ms / $tj_ms")"
        printf '                  private memory growth %6.1f MB against decoded %6.1f MB = %.2fx (goal: at most 1.2 x decoded + 8 MB = %.1f MB)\n' \
            "$growth" "$decoded" "$(calc "$growth / $decoded")" "$(calc "1.2 * $decoded + 8")"
    done
done
# Starts of a show vary far more than loads do on a shared machine: each saver is started
# $starts times, the three in turn, and the median is compared.
declare -A firsts=()
for ((r = 1; r <= starts; r++)); do
    for n in 1 15 1024; do
        "$work/first_frame_poll" 418 284 187 199 60000 $wine "$work/show$n.scr" /s >"$work/first.txt" 2>&1 ||
            { cat "$work/first.txt"; exit 1; }
        firsts[$n]+="$(value first_frame_ms "$work/first.txt") "
        sleep 0.5
    done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
first_1=$(median "${firsts[1]}")
for n in 1 15 1024; do
    m=$(median "${firsts[$n]}")
    printf '%4d frames: first frame on screen, median of %d starts %7.1f ms = %.2fx the 1-frame saver'"'"'s (all: %s)\n' \
        "$n" "$starts" "$m" "$(calc "$m / $first_1")" "${firsts[$n]% }"
done
} | tee "$report"
