#!/usr/bin/env bash
# Turns the linked player into the template: checks what it is made of, strips it and pads
# it with zero bytes to the template size. Any failed check fails the build.
set -euo pipefail
linked=$1 out=$2 size=$3 prefix=$4 machine=$5

fail() { echo "player check failed: $*" >&2; exit 1; }

# No exception or unwinder machinery may reach the player.
if "${prefix}nm" "$linked" | grep -E '__cxa_|_Unwind_' >&2; then
    fail "exception or unwinder symbols are linked in (listed above)"
fi

# The player starts without the C runtime's start-up code, so nothing may need constructing.
# MinGW's linker script folds the constructor list into .text, so no section shows it: look
# for the compiler's constructor functions among the unstripped image's symbols instead.
if "${prefix}nm" "$linked" | grep -E '_GLOBAL__(sub_)?I_' >&2; then
    fail "global constructors are linked in (listed above), but the player has no start-up code to run them"
fi

headers=$("${prefix}objdump" -p "$linked")
format=$("${prefix}objdump" -f "$linked")
grep -q "architecture: i386:$machine\|architecture: $machine\|architecture: i386$" <<<"$format" \
    || fail "wrong machine type: $(grep architecture <<<"$format")"
case $machine in
    i386) grep -q 'file format pei-i386' <<<"$format" || fail "not an i386 image" ;;
    x86-64) grep -q 'file format pei-x86-64' <<<"$format" || fail "not an AMD64 image" ;;
esac
grep -qE 'Subsystem\s+0*2\s' <<<"$headers" || fail "subsystem is not GUI"
# Every decoded frame stays in memory: both players must reach past 2 GB of address space.
grep -q 'large address aware' <<<"$headers" || fail "the image is not large-address-aware"

allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|msvcrt)\.dll$'
while read -r dll; do
    grep -qiE "$allowed" <<<"$dll" || fail "imports $dll, which not every Windows has"
done < <(grep -oE 'DLL Name: \S+' <<<"$headers" | awk '{print tolower($3)}')

stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
# objcopy writes the time of the copy into the PE header unless given one; the date the linker
# wrote (none, 0) keeps two builds of the same sources byte for byte the same.
SOURCE_DATE_EPOCH=0 "${prefix}objcopy" --strip-all "$linked" "$stripped"
linked_size=$(stat -c %s "$stripped")
if [ "$linked_size" -gt "$size" ]; then
    fail "the linked player is $linked_size bytes, larger than the $size-byte template"
fi
cp "$stripped" "$out.tmp"
truncate -s "$size" "$out.tmp"
mv "$out.tmp" "$out"
echo "player $(basename "$out"): linked $linked_size bytes, padded to $size"
