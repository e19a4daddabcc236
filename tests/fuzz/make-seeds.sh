#!/usr/bin/env bash
# make-seeds.sh SCRPACK OUTDIR [SAVERDIR]: seed payloads for the payload fuzzer. Each is a
# saver packed by scrpack from small JPEGs, with the player template cut off: the fuzzer
# appends its inputs to a template of its own. SAVERDIR, when given, receives the same savers
# whole, the player-sized prefix included, for the saver listing's fuzzer. Needs ImageMagick.
set -euo pipefail
scrpack=$1 out=$2 savers=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
[ -z "$savers" ] || mkdir -p "$savers"

# A stand-in template: scrpack wants 45,056 bytes that begin with "MZ".
{ printf 'MZ'; head -c $((45056 - 2)) /dev/zero; } >"$work/template.scr"

jpeg() {  # jpeg OUT SIZE COLOUR [convert options]
    local out=$1 size=$2 colour=$3; shift 3
    convert -size "$size" "xc:$colour" -strip -quality 80 "$@" "$out"
}
jpeg "$work/colour.jpg" 16x16 'rgb(224,64,32)'
jpeg "$work/tall.jpg" 8x24 'rgb(32,160,224)'
jpeg "$work/dot.jpg" 1x1 white
jpeg "$work/progressive.jpg" 12x10 'rgb(90,90,90)' -interlace JPEG
jpeg "$work/grey.jpg" 10x12 gray50 -colorspace Gray

seed() {  # seed NAME [pack options and frames]
    local name=$1; shift
    "$scrpack" pack -o "$work/$name.scr" --template "$work/template.scr" "$@" >/dev/null
    tail -c +45057 "$work/$name.scr" >"$out/$name"
    [ -z "$savers" ] || cp "$work/$name.scr" "$savers/$name.scr"
}
seed one-frame "$work/colour.jpg"
seed three-frames-hold-hidden --hold 2 --hide-credit "$work/colour.jpg" "$work/tall.jpg" "$work/dot.jpg"
seed progressive-and-grey "$work/progressive.jpg" "$work/grey.jpg"
seed three-frames-timed --each 0.4 --frame 2=3 --hold 1 "$work/colour.jpg" "$work/tall.jpg" "$work/dot.jpg"
# The author's show after the durations: every choice fixed, with one tick a frame and timed;
# and a record that leaves every choice to the viewer.
seed show-whole-pan-zoom-shuffle-fade --placement whole --motion pan-zoom --order shuffle --fade 1 \
    "$work/colour.jpg" "$work/tall.jpg" "$work/dot.jpg"
seed show-fill-still-forward-timed --each 0.4 --frame 2=3 --placement fill --motion still \
    --order forward --fade 0.2 "$work/colour.jpg" "$work/tall.jpg"
seed show-all-viewer --fade 0 "$work/progressive.jpg" "$work/grey.jpg"
