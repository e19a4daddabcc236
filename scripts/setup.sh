#!/usr/bin/env bash
# Installs what building, playing and testing need on a fresh Debian 12 machine (as root).
set -euo pipefail
packages=(
    cmake make g++ clang libclang-rt-14-dev git python3
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    googletest libgtest-dev
    wine64 xvfb x11-utils xdotool imagemagick libjpeg-turbo-progs procps time bc
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    emscripten node-acorn nodejs chromium
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
