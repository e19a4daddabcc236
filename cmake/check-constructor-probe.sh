#!/usr/bin/env bash
# Proves that finish-player.sh finds global constructors: it must refuse the probe, an image
# built like the player with one global object, and for that reason.
set -uo pipefail
probe=$1 size=$2 prefix=$3 machine=$4

out=$(mktemp)
trap 'rm -f "$out" "$out.log"' EXIT
if bash "$(dirname "$0")/finish-player.sh" "$probe" "$out" "$size" "$prefix" "$machine" 2>"$out.log" >/dev/null; then
    echo "player check failed: finish-player.sh let a global constructor through" >&2
    exit 1
fi
if ! grep -q 'global constructors' "$out.log"; then
    echo "player check failed: finish-player.sh refused the constructor probe for another reason:" >&2
    cat "$out.log" >&2
    exit 1
fi
