#!/usr/bin/env bash
# The authoring page's preview with large photos (40 of 4000 x 3000, about 150 MB of JPEG), on
# this checkout's page and, when given, on a baseline page side by side: the time from Play to
# the first frame, the ticks the show played in its first 20 s, the longest main-thread task
# while adding, playing, stopping and removing, and the page's memory before adding, with the
# frames, while playing, after Stop and after Remove all (bench/studio_preview.mjs says how
# each is measured). Each page is run with the page's own settings (Moving, Reverse) and again
# with Stretch.
#
#   bench/studio_preview.sh [BASELINE_PAGE.html] [PHOTOS]      (default: no baseline, 40 photos)
#
# Needs the web build (build/web/lumenweave-studio.html), Chromium, ImageMagick and the page
# tests' node modules (scripts/setup.sh). The photos are made once in build/bench-studio-preview.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
baseline=${1:-}
count=${2:-40}
page=build/web/lumenweave-studio.html
work=build/bench-studio-preview
photos=$work/photos-$count
[ -f "$page" ] || { echo "$0: build the web preset first" >&2; exit 1; }

# One noisy photo (a gradient with noise compresses like a photo, about 3.9 MB), copied with
# its comment made distinct, so every frame has bytes of its own and is decoded on its own.
if [ "$(ls "$photos"/*.jpg 2>/dev/null | wc -l)" -ne "$count" ]; then
    rm -rf "$photos" && mkdir -p "$photos"
    convert -comment "lumenweave bench frame 0000" -size 4000x3000 gradient:'#3060a0-#e0a040' \
        -attenuate 0.7 +noise Gaussian -quality 88 "$photos/model.jpg"
    for i in $(seq 1 "$count"); do
        n=$(printf '%04d' "$i")
        sed "s/lumenweave bench frame 0000/lumenweave bench frame $n/" "$photos/model.jpg" >"$photos/photo-$n.jpg"
    done
    rm "$photos/model.jpg"
fi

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
