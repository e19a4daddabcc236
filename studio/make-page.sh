#!/usr/bin/env bash
# Writes the authoring page as one HTML file: page.html with its style sheet, its scripts and
# the WebAssembly (as base64) written into it, so it opens from disk with nothing beside it.
# The scripts are ES modules: esbuild (pinned by studio/package-lock.json, installed by
# scripts/setup.sh) bundles main.js and all it imports, the emscripten module's glue among
# them, into the page's one script.
# usage: make-page.sh OUT.html PAGE_DIR MODULE.js
set -euo pipefail
out=$1 page=$(cd "$2" && pwd) module=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
wasm=${module%.js}.wasm
studio=$(dirname "$page")
esbuild=$studio/node_modules/.bin/esbuild
for f in "$page/page.html" "$page/studio.css" "$page/main.js" "$module" "$wasm"; do
    [ -s "$f" ] || { echo "make-page.sh: missing $f" >&2; exit 1; }
done
[ -x "$esbuild" ] || { echo "make-page.sh: no esbuild in $studio: run scripts/setup.sh" >&2; exit 1; }
# From the checkout's top, so the paths the bundle names in its comments do not depend on
# where the build runs.
bundle=$out.bundle.js
(cd "$studio/.." && "$esbuild" "$page/main.js" --bundle --format=iife --log-level=warning \
    --alias:lumenweave-studio-module="$module") >"$bundle"
# A script holding "</script" would end its element early.
if grep -qi '</script' "$bundle"; then
    echo "make-page.sh: the page's script contains </script" >&2
    exit 1
fi
{
    while IFS= read -r line; do
        case "$line" in
            '<!-- style -->')
                echo '<style>'; cat "$page/studio.css"; echo '</style>' ;;
            '<!-- scripts -->')
                printf '<script id="studio-wasm" type="application/octet-stream">'
                base64 -w 0 "$wasm"
                echo '</script>'
                echo '<script>'; cat "$bundle"; echo '</script>' ;;
            *) printf '%s\n' "$line" ;;
        esac
    done <"$page/page.html"
} >"$out.partial"
rm "$bundle"
mv "$out.partial" "$out"
