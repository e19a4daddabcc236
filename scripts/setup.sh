#!/usr/bin/env bash
# Installs what building, playing and testing need on a fresh Debian 12 machine (as root).
set -euo pipefail
packages=(
    cmake make g++ clang libclang-rt-14-dev git python3
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    googletest libgtest-dev
    wine64 xvfb x11-utils xdotool imagemagick libjpeg-turbo-progs procps time bc
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    emscripten node-acorn nodejs chromium firefox-esr ffmpeg
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Some builds of nodejs bring npm with them and conflict with Debian's npm package.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The browser tests' packages, exactly as locked. npm records what it installed in
# node_modules/.package-lock.json; when that names the same packages at the same versions as
# the lock, there is nothing to do. Only those are compared, as other npm versions write the
# other fields differently.
tests=$(cd "$(dirname "$0")/../studio/tests" && pwd)
if ! node -e '
    const fs = require("fs");
    const packages = (file) => {
        const all = JSON.parse(fs.readFileSync(file, "utf8")).packages;
        return JSON.stringify(Object.keys(all).filter((k) => k !== "").sort()
            .map((k) => [k, all[k].version, all[k].integrity]));
    };
    const dir = process.argv[1];
    process.exit(packages(dir + "/package-lock.json") === packages(dir + "/node_modules/.package-lock.json") ? 0 : 1);
' "$tests" 2>/dev/null; then
    echo "installing the browser tests' packages"
    (cd "$tests" && npm ci --no-audit --no-fund)
fi
