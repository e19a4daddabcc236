#!/usr/bin/env bash
# Writes the authoring page as one HTML file: page.html with its style sheet, the scripts and
# the WebAssembly (as base64) written into it, so it opens from disk with nothing beside it.
# usage: make-page.sh OUT.html PAGE_DIR MODULE.js BACKEND.js
set -euo pipefail
out=$1 page=$2 module=$3 backend=$4
wasm=${module%.js}.wasm
for f in "$page/page.html" "$page/studio.css" "$module" "$wasm" "$backend"; do
    [ -s "$f" ] || { echo "make-page.sh: missing $f" >&2; exit 1; }
done
# A script holding "</script" would end its element early.
if grep -qi '</script' "$module" "$backend" "$page"/*.js; then
    echo "make-page.sh: a script contains </script" >&2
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
                # studio.js starts the page, so it comes last; the others only define.
                for script in "$module" "$backend" $(ls "$page"/*.js | grep -v '/studio\.js$') \
                              "$page/studio.js"; do
                    echo '<script>'; cat "$script"; echo '</script>'
                done ;;
            *) printf '%s\n' "$line" ;;
        esac
    done <"$page/page.html"
} >"$out.partial"
mv "$out.partial" "$out"
