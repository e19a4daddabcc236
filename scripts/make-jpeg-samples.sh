#!/usr/bin/env bash
# Makes the small JPEGs that the decoder's tests under Wine read: each kind of JPEG a saver
# may carry, each with a pixel size of its own so a mix-up shows.
#
#   make-jpeg-samples.sh OUTDIR
#
# Writes OUTDIR/baseline-colour.jpg (64 x 48), progressive-colour.jpg (65 x 47),
# baseline-grey.jpg (33 x 21) and progressive-grey.jpg (31 x 29), which state no density,
# and density-72.jpg (40 x 30), density-96.jpg (41 x 30) and density-300.jpg (42 x 30),
# baseline colour at 72, 96 and 300 dots per inch, and cmyk.jpg (20 x 10, red at the top,
# blue at the bottom), four components, which djpeg cannot write as PPM. Beside each other
# sample, NAME.pnm: djpeg's decode of it (PPM for colour, PGM for grey), the pixels the
# decoder's tests compare with.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
out=$1
mkdir -p "$out"

sample() {  # NAME SIZE INTERLACE COLOUR-OPTIONS...
    local name=$1 size=$2 interlace=$3
    shift 3
    convert -size "$size" gradient:'#c03020-#2040d0' -fill '#f0e060' -draw 'circle 16,12 24,12' \
        -strip -interlace "$interlace" "$@" -quality 90 "$out/$name.jpg"
}
sample baseline-colour 64x48 none -colorspace sRGB -type TrueColor
sample progressive-colour 65x47 JPEG -colorspace sRGB -type TrueColor
sample baseline-grey 33x21 none -colorspace Gray
sample progressive-grey 31x29 JPEG -colorspace Gray
for dpi in 72 96 300; do
    sample density-$dpi $((40 + (dpi == 96) + 2 * (dpi == 300)))x30 none -colorspace sRGB \
        -type TrueColor -density $dpi -units PixelsPerInch
done
convert -size 20x10 gradient:red-blue -strip -colorspace CMYK -quality 90 "$out/cmyk.jpg"
for jpeg in "$out"/*.jpg; do
    case $(basename "$jpeg") in
        baseline-*|progressive-*|density-*) djpeg -pnm -outfile "${jpeg%.jpg}.pnm" "$jpeg" ;;
    esac
done

# Each must be what its name says: SOF0 (baseline) or SOF2 (progressive), 3 or 1 components.
check() {  # NAME SOF-MARKER COMPONENTS
    od -An -tx1 -v "$out/$1.jpg" | tr -d ' \n' | grep -qE "ffc$2.{14}0$3" \
        || { echo "$0: $1.jpg is not SOF$2 with $3 components" >&2; exit 1; }
}
check baseline-colour 0 3
check progressive-colour 2 3
check baseline-grey 0 1
check progressive-grey 2 1
check density-300 0 3
check cmyk 0 4
# The density as stated: JFIF units 1 (dots per inch), then the same value on both axes.
for dpi in 72 96 300; do
    od -An -tx1 -j2 -N16 "$out/density-$dpi.jpg" | tr -d ' \n' |
        grep -q "4a4649460001..01$(printf '%04x%04x' $dpi $dpi)" ||
        { echo "$0: density-$dpi.jpg does not state $dpi dpi" >&2; exit 1; }
done
