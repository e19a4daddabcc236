#!/usr/bin/env bash
# Checks that the release is built repeatably: copies this working tree (uncommitted work
# included, but not build/, dist/ or .git) to two fresh folders of different names and
# depths, runs scripts/release.sh in each with the same commit time, and compares the two
# zips and every file in them (both players, scrpack for Linux and Windows, the demo saver,
# the page) byte for byte. Prints each file's SHA-256; fails on any difference, or on a file
# that holds the name of either folder.
#
#   check-repeatable.sh [WORK_DIR]     (default: a fresh temporary folder, removed on success)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
work=${1:-$(mktemp -d)}
first=$work/first/lumenweave
second=$work/somewhere/else/lumenweave-again

# One copy of the tree, taken once, then copied: the working tree may change meanwhile.
rm -rf "$first" "$second"
mkdir -p "$first" "$second"
tar -C "$source_dir" --exclude=./build --exclude=./dist --exclude=./out --exclude=./.git \
    -cf - . | tar -C "$first" -xf -
tar -C "$first" -cf - . | tar -C "$second" -xf -
for tree in "$first" "$second"; do
    echo "==> building the release in $tree"
    if ! (cd "$tree" && bash scripts/release.sh) >"$tree.log" 2>&1; then
        tail -n 30 "$tree.log"
        echo "FAILED: the release build in $tree (log: $tree.log)"
        exit 1
    fi
done

zip_name=$(cd "$first/dist" && ls *.zip)
for tree in "$first" "$second"; do
    rm -rf "$tree.unpacked"
    python3 -m zipfile -e "$tree/dist/$zip_name" "$tree.unpacked"
done

failures=0
while IFS= read -r file; do
    a=$first.unpacked/$file b=$second.unpacked/$file
    if [ ! -f "$b" ] || ! cmp -s "$a" "$b"; then
        echo "DIFFERS: $file"
        failures=$((failures + 1))
    elif grep -qaF -e "$first" -e "$second" -e "$source_dir" "$a"; then
        echo "HOLDS A FOLDER'S NAME: $file"
        failures=$((failures + 1))
    else
        echo "$(sha256sum <"$a" | cut -d ' ' -f 1)  $file"
    fi
done < <(cd "$first.unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if cmp -s "$first/dist/$zip_name" "$second/dist/$zip_name"; then
    echo "$(sha256sum <"$first/dist/$zip_name" | cut -d ' ' -f 1)  $zip_name"
else
    echo "DIFFERS: $zip_name"
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "FAILED: $failures difference(s); both builds are kept in $work"
    exit 1
fi
[ -n "${1:-}" ] || rm -rf "$work"
echo "the same bytes from both builds"
