#!/usr/bin/env bash
# make-jpeg-seeds.sh OUTDIR: seed JPEGs for the frame-header fuzzer, one of every kind a
# saver may carry or be handed: baseline, progressive, grey, 1 x 1, restart intervals,
# subsampled, commented, sides at and past 16384, arithmetic-coded, CMYK, and frame headers
# the encoders here cannot write (12-bit, lossless, a height left to a DNL segment, two frame
# headers) made by changing a baseline file's header. Needs ImageMagick and cjpeg.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

picture() {  # picture OUT.ppm SIZE
    convert -size "$2" gradient:'#c03020-#2040d0' -strip "$1"
}
picture "$work/small.ppm" 16x12
picture "$work/dot.ppm" 1x1
picture "$work/odd.ppm" 17x9

cjpeg -quality 80 -outfile "$out/baseline.jpg" "$work/small.ppm"
cjpeg -quality 80 -progressive -outfile "$out/progressive.jpg" "$work/small.ppm"
cjpeg -quality 80 -grayscale -outfile "$out/grey.jpg" "$work/small.ppm"
cjpeg -quality 80 -grayscale -progressive -outfile "$out/grey-progressive.jpg" "$work/small.ppm"
cjpeg -quality 80 -outfile "$out/dot.jpg" "$work/dot.ppm"
cjpeg -quality 80 -restart 1B -outfile "$out/restart-every-block.jpg" "$work/odd.ppm"
cjpeg -quality 80 -sample 2x2,1x1,1x1 -optimize -outfile "$out/subsampled-420.jpg" "$work/odd.ppm"
cjpeg -quality 80 -sample 1x1,1x1,1x1 -outfile "$out/subsampled-444.jpg" "$work/odd.ppm"
cjpeg -quality 80 -arithmetic -outfile "$out/arithmetic.jpg" "$work/small.ppm"
cjpeg -quality 80 -arithmetic -progressive -outfile "$out/arithmetic-progressive.jpg" \
    "$work/small.ppm"
wrjpgcom -comment "a comment before the frame header" "$out/baseline.jpg" >"$out/commented.jpg"
convert -size 16x12 xc:'rgb(200,40,40)' -strip -colorspace CMYK -quality 80 "$out/cmyk.jpg"

# Large sides cost little in a flat picture: 16384 is the longest the player takes.
flat_grey() {  # flat_grey OUT WIDTH HEIGHT
    { printf 'P5\n%d %d\n255\n' "$2" "$3"; head -c $(($2 * $3)) /dev/zero; } |
        cjpeg -grayscale -quality 50 -outfile "$1"
}
flat_grey "$out/side-16384.jpg" 16384 8
flat_grey "$out/side-16385.jpg" 8 16385

# Frame headers the encoders here do not write, from the baseline file. Its frame header
# follows its tables; the first FF C0 is it.
python3 - "$out" <<'EOF'
import sys
out = sys.argv[1]
base = open(f"{out}/baseline.jpg", "rb").read()
sof = base.index(b"\xff\xc0")

def write(name, data):
    open(f"{out}/{name}", "wb").write(data)

def with_header(marker=0xC0, precision=8, height=None):
    data = bytearray(base)
    data[sof + 1] = marker
    data[sof + 4] = precision
    if height is not None:
        data[sof + 5:sof + 7] = height.to_bytes(2, "big")
    return bytes(data)

write("precision-12.jpg", with_header(marker=0xC1, precision=12))
write("lossless.jpg", with_header(marker=0xC3))
write("hierarchical.jpg", with_header(marker=0xC5))
# Height 0 in the frame header, given by a DNL segment after the first scan.
dnl = with_header(height=0)
write("height-in-dnl.jpg", dnl[:-2] + b"\xff\xdc\x00\x04\x00\x0c" + dnl[-2:])
# A second frame header of another size after the first.
length = int.from_bytes(base[sof + 2:sof + 4], "big")
second = bytearray(base[sof:sof + 2 + length])
second[5:9] = (999).to_bytes(2, "big") + (777).to_bytes(2, "big")
write("two-frame-headers.jpg", base[:sof + 2 + length] + bytes(second) + base[sof + 2 + length:])
# An EXIF segment (a TIFF header saying "turn 90 degrees") before the JFIF one, as cameras
# leave it.
tiff = b"MM\x00\x2a\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00"
exif = b"Exif\x00\x00" + tiff
write("exif.jpg", base[:2] + b"\xff\xe1" + (len(exif) + 2).to_bytes(2, "big") + exif + base[2:])
# Stray bytes and fill bytes before the frame header, which decoders skip.
write("stray-bytes.jpg", base[:sof] + b"\x00\x12\x34\xff\xff" + base[sof:])
EOF
