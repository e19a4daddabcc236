#!/usr/bin/env bash
# Draws the frames of the demo saver: threads of light that weave over and under each other
# on a dark ground, one full cycle over the frames so the animation loops without a seam.
#
#   make-demo-frames.sh OUTDIR [FRAMES]      (default 24 frames of 240 x 240)
#
# Writes OUTDIR/frame-NNNN.jpg, baseline JPEGs ready for scrpack.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 OUTDIR [FRAMES]" >&2; exit 2; }
out=$1
count=${2:-24}
size=240
mkdir -p "$out"
rm -f "$out"/frame-*.jpg

# One thread: a sine wave across the picture whose phase runs once round the cycle.
# thread FRAME INDEX -> drawing primitives for thread INDEX in frame FRAME, as short
# "line" segments (this ImageMagick joins a polyline's ends when it strokes it).
thread() {
    awk -v k="$1" -v n="$count" -v t="$2" -v s="$size" 'BEGIN {
        pi = 3.14159265
        phase = 2 * pi * k / n + t * pi / 3
        amp = 36 + 10 * t
        line = ""
        for (x = 0; x <= s; x += 4) {
            y = s / 2 + amp * sin(2 * pi * x / s * (1 + t % 2) + phase) + (t - 2.5) * 14
            if (x > 0) line = line sprintf(" line %.1f,%.1f %.1f,%.1f", px, py, x, y)
            px = x; py = y
        }
        print line
    }'
}

colours=('#ffd27a' '#7ad8ff' '#ff8fd0' '#a6ff9c' '#c9a6ff' '#ffffff')
for ((k = 0; k < count; k++)); do
    draw=()
    for t in 0 1 2 3 4 5; do
        draw+=(-stroke "${colours[t]}" -draw "$(thread "$k" "$t")")
    done
    file=$(printf '%s/frame-%04d.jpg' "$out" $((k + 1)))
    # The threads drawn sharp, then a blurred copy added on top for their glow.
    convert -size ${size}x${size} radial-gradient:'#1d2450-#05060f' \
        -fill none -strokewidth 3 "${draw[@]}" \
        \( +clone -blur 0x5 \) -compose screen -composite \
        -strip -interlace none -colorspace sRGB -type TrueColor -quality 86 "$file"
done
echo "$out: $count frames of $size x $size"
