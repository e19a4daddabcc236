#!/usr/bin/env bash
# Builds both players twice, from this source tree in two fresh build folders of different
# names, and requires the same bytes from both builds: neither the build's folder nor its
# time may reach a player, nor may the source folder. Prints each player's SHA-256.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {  # build PRESET FOLDER
    if ! { cmake --preset "$1" -B "$2" && cmake --build "$2" -j"$(nproc)" --target lumenweave_player; } \
        >"$2.log" 2>&1; then
        tail -n 30 "$2.log"
        echo "FAILED: building the $1 player in $2"
        exit 1
    fi
}

failures=0
for preset in win32 win64; do
    first=$work/first/$preset second=$work/the-second-build/$preset
    mkdir -p "$(dirname "$first")" "$(dirname "$second")"
    build "$preset" "$first"
    build "$preset" "$second"
    player=$preset/lumenweave.scr
    if ! cmp "$first/lumenweave.scr" "$second/lumenweave.scr"; then
        echo "FAILED: $player differs between two builds (byte number from 1, then both bytes in octal):"
        cmp -l "$first/lumenweave.scr" "$second/lumenweave.scr" | head -n 10
        failures=$((failures + 1))
    elif grep -qaF -e "$source_dir" -e "$work" "$first/lumenweave.scr"; then
        echo "FAILED: $player holds the name of a build or source folder"
        failures=$((failures + 1))
    else
        echo "$(sha256sum <"$first/lumenweave.scr" | cut -d ' ' -f 1)  $player, the same in both builds"
    fi
done
[ "$failures" -eq 0 ]
