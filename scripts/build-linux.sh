#!/usr/bin/env bash
# Builds the Linux programs from source and packs them: both Windows players first (scrpack
# carries them, and makes savers with them), then lumenweave-x11 and scrpack, then their two
# Debian packages in build/native (lumenweave-x11_VERSION_amd64.deb and
# lumenweave-tools_VERSION_amd64.deb). Needs what `scripts/setup.sh --linux` installs.
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in win32 win64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)" --target lumenweave_player
done
cmake --preset native >/dev/null
cmake --build --preset native -j"$(nproc)" --target lumenweave-x11 scrpack lumenweave_x11_docs
(cd build/native && cpack -G DEB >/dev/null)
ls build/native/lumenweave-*.deb
