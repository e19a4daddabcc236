#!/usr/bin/env bash
# The authoring page's preview with real photos: 30 frames of 2 to 12 MP made of Debian's
# wallpapers (the mate-backgrounds and gnome-backgrounds packages, installed here when missing:
# photos of nature and large WebP drawings, each made a JPEG of 2 to 12 MP), on this
# checkout's page and, when given, on a baseline page side by side: the time from Play to the
# first frame, the frame changes a second from 2 s to 12 s after Play (the show plays 15), the
# ticks the show played in its first 20 s, the longest main-thread task while adding,
# playing, stopping and removing, and the page's memory before adding, with the frames, while
# playing, after Stop and after Remove all (bench/studio_preview.mjs says how each is
# measured). Each page is run with the page's own settings (Moving, Reverse) and again with
# Stretch.
#
#   bench/studio_preview.sh [BASELINE_PAGE.html] [PHOTOS]      (default: no baseline, 30 photos)
#
# Needs the web build (build/web/lumenweave-studio.html), Chromium, ImageMagick and the page
# tests' node modules (scripts/setup.sh). The photos are made once in build/bench-studio-preview.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
baseline=${1:-}
count=${2:-30}
page=build/web/lumenweave-studio.html
work=build/bench-studio-preview
photos=$work/wallpapers-$count
walls=/usr/share/backgrounds
[ -f "$page" ] || { echo "$0: build the web preset first" >&2; exit 1; }

if [ ! -d "$walls/mate/nature" ] || [ ! -d "$walls/gnome" ]; then
    apt-get install -y mate-backgrounds gnome-backgrounds >/dev/null
fi
# The wallpapers of 2 MP or more, in name order, each a JPEG (quality 90) of its own picture
# shrunk to 12 MP at most; the set is repeated with its pixels mirrored if it has too few.
if [ "$(ls "$photos"/*.jpg 2>/dev/null | wc -l)" -ne "$count" ]; then
    rm -rf "$photos" && mkdir -p "$photos"
    mapfile -t sources < <(find "$walls" -type f \( -name '*.jpg' -o -name '*.png' -o -name '*.webp' \) |
        sort | while read -r f; do
            [ "$(identify -format '%[fx:w*h>=2000000]' "$f[0]")" = 1 ] && echo "$f"
        done)
    [ "${#sources[@]}" -gt 0 ] || { echo "$0: no wallpapers in $walls" >&2; exit 1; }
    for i in $(seq 0 $((count - 1))); do
        src=${sources[$((i % ${#sources[@]}))]}
        flip=()
        [ "$i" -ge "${#sources[@]}" ] && flip=(-flop)
        convert "$src[0]" -auto-orient "${flip[@]}" -resize '12000000@>' -strip -quality 90 \
            "$photos/photo-$(printf '%04d' "$i").jpg"
    done
fi
identify -format '%w x %h\n' "$photos"/*.jpg | awk '{ mp = $1 * $3 / 1e6; s += mp;
    if (NR == 1 || mp < lo) lo = mp; if (mp > hi) hi = mp }
    END { printf "%d photos of %.1f to %.1f MP, %.0f MP in all\n", NR, lo, hi, s }'

run() {  # label page extra-args...
    local label=$1 file=$2
    shift 2
    node bench/studio_preview.mjs --page "$file" --photos "$photos" --label "$label" "$@" \
        --json "$work/$label.json" >/dev/null
}
labels=()
for variant in moving stretch; do
    extra=()
    [ "$variant" = stretch ] && extra=(--stretch)
    if [ -n "$baseline" ]; then
        run "baseline-$variant" "$baseline" "${extra[@]}"
        labels+=("baseline-$variant")
    fi
    run "page-$variant" "$page" "${extra[@]}"
    labels+=("page-$variant")
done

node - "$work" "${labels[@]}" <<'JS' | tee "$work/studio_preview.txt"
const [dir, ...labels] = process.argv.slice(2);
const fs = require('fs');
const runs = labels.map((l) => JSON.parse(fs.readFileSync(`${dir}/${l}.json`, 'utf8')));
const mem = (m) => `${m.rssMB} / ${m.jsHeapMB} / ${m.wasmMB}`;
const rows = [
  ['photos added', (r) => `${r.added} in ${r.addSeconds} s`],
  ['Play to first frame (s)', (r) => r.firstFrameSeconds === null ? 'none' : r.firstFrameSeconds],
  ['Play to "Playing" (s)', (r) => r.fullSpeedSeconds],
  ['frame changes/s 2-12 s (15)', (r) => r.changesPerSecond2to12s],
  ['ticks in 0-10 s (of 150)', (r) => r.ticksFirst10s],
  ['ticks in 10-20 s (of 150)', (r) => r.ticksNext10s],
  ['longest task adding (ms)', (r) => r.longestTaskAdding],
  ['longest task playing (ms)', (r) => r.longestTaskPlaying],
  ['longest task stopping (ms)', (r) => r.longestTaskStopping],
  ['longest task removing (ms)', (r) => r.longestTaskRemoving],
  ['MB before adding', (r) => mem(r.before)],
  ['MB with frames', (r) => mem(r.withFrames)],
  ['MB while playing', (r) => mem(r.whilePlaying)],
  ['MB after Stop', (r) => mem(r.afterStop)],
  ['MB after Remove all', (r) => mem(r.afterRemoveAll)],
  ['preview message', (r) => r.message || '-'],
];
const width = 28;
console.log('memory: renderer RSS / JS heap used / WebAssembly memory, in MB, after a forced GC');
console.log(''.padEnd(width) + runs.map((r) => r.label.padEnd(24)).join(''));
for (const [name, f] of rows) console.log(name.padEnd(width) + runs.map((r) => String(f(r)).slice(0, 23).padEnd(24)).join(''));
JS
