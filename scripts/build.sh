#!/usr/bin/env bash
# Builds both players, then the native core, tools and tests (scrpack takes both players
# inside itself), then the authoring page build/web/lumenweave-studio.html (which carries
# them too).
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in win32 win64 native web; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)"
done
