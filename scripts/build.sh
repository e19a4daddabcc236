#!/usr/bin/env bash
# Builds the native core, tools and tests, and both players.
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in native win32 win64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)"
done
