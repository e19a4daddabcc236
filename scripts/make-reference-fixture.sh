#!/usr/bin/env bash
# Makes the reference-like saver used by the loader's tests and the load benchmark:
# 15 baseline JFIF 1.01 frames of 187 x 199 pixels, 96 x 96 dpi, three components, packed
# with FrameCount 15, HoldTicks 0, HideCredit 0 and nothing after the 15th record.
#
#   make-reference-fixture.sh [--scrpack PATH] [--template PLAYER] [--frames N] OUTDIR
#
# Writes OUTDIR/reference-like.scr and its frames OUTDIR/reference-frames/frame-NNNN.jpg.
# --frames N makes a longer saver of the same kind (the frames repeat the 15 drawings with
# a different texture each), e.g. 1024 for the load benchmark; its name is then
# OUTDIR/reference-like-N.scr. Every frame is checked with identify before packing.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
scrpack=${SCRPACK:-$repo/build/native/scrpack}
template=$repo/build/win64/lumenweave.scr
count=15
while [ $# -gt 1 ]; do
    case $1 in
        --scrpack) scrpack=$2; shift 2 ;;
        --template) template=$2; shift 2 ;;
        --frames) count=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--scrpack PATH] [--template PLAYER] [--frames N] OUTDIR" >&2; exit 2; }
out=$1
[ -x "$scrpack" ] || { echo "$0: no scrpack at $scrpack (build it, or pass --scrpack)" >&2; exit 1; }
[ -f "$template" ] || { echo "$0: no player template at $template (pass --template)" >&2; exit 1; }

if [ "$count" -eq 15 ]; then name=reference-like frames=$out/reference-frames
else name=reference-like-$count frames=$out/reference-frames-$count; fi
mkdir -p "$frames"
rm -f "$frames"/frame-*.jpg

for ((k = 0; k < count; k++)); do
    step=$((k % 15))
    # A dot circling the centre, 24 degrees a frame, and a ring that turns from tall to wide.
    IFS=: read -r centre edge ring < <(awk -v k="$step" 'BEGIN {
        a = k * 24 * 3.14159265 / 180; x = 93 + 60 * cos(a); y = 99 + 60 * sin(a)
        printf "%d,%d:%d,%d:%d,%d\n", x, y, x + 14, y, 30 + 3 * k, 72 - 3 * k }')
    file=$(printf '%s/frame-%04d.jpg' "$frames" $((k + 1)))
    convert -size 187x199 -seed $((k + 11)) plasma:'#1b2a4a-#f0b060' -blur 0x0.6 \
        -fill '#ff804099' -stroke '#ffffff' -strokewidth 3 -draw "circle $centre $edge" \
        -fill none -stroke '#60e0ffb0' -strokewidth 5 -draw "ellipse 93,99 $ring 0,360" \
        -strip -density 96 -units PixelsPerInch -interlace none -colorspace sRGB \
        -type TrueColor -quality 88 "$file"
done

# The frames must be exactly what the loader's tests expect of them.
for file in "$frames"/frame-*.jpg; do
    facts=$(identify -format '%w x %h|%[colorspace]|%[interlace]|%x x %y|%[units]|%[channels]' "$file")
    [ "$facts" = "187 x 199|sRGB|None|96 x 96|PixelsPerInch|srgb" ] \
        || { echo "$0: $file is not as required: $facts" >&2; exit 1; }
    # JFIF 1.01 with density units in dots per inch, and a baseline (SOF0) frame header.
    [ "$(od -An -tx1 -j2 -N18 "$file" | tr -d ' \n')" = "ffe000104a46494600010101006000600000" ] \
        || { echo "$0: $file does not begin with a JFIF 1.01, 96 dpi header" >&2; exit 1; }
    od -An -tx1 -v "$file" | tr -d ' \n' | grep -q 'ffc0001108'"00c7"'00bb03' \
        || { echo "$0: $file has no baseline 8-bit 187 x 199 three-component frame header" >&2; exit 1; }
done

"$scrpack" pack -o "$out/$name.scr" --template "$template" --hold 0 "$frames"/frame-*.jpg
echo "$out/$name.scr: $(stat -c %s "$out/$name.scr") bytes, $count frames"
