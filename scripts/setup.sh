#!/usr/bin/env bash
# Installs what building, playing and testing need on a fresh Debian 12 machine (as root).
# With --play, only what building the 64-bit player and playing the demo saver under Wine need;
# with --linux, only what building the Linux player, scrpack (with the Windows players it
# carries) and their Debian packages need (scripts/build-linux.sh).
set -euo pipefail
play_packages=(
    cmake make g++ g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    wine64 xvfb x11-utils xdotool imagemagick
)
linux_packages=(
    cmake make g++ pkg-config dpkg-dev imagemagick googletest libgtest-dev
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-i686
    libx11-dev libxext-dev libxrandr-dev libxrender-dev libjpeg62-turbo-dev
    libvips-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
)
test_packages=(
    clang llvm libclang-rt-14-dev clang-format git python3
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    googletest libgtest-dev
    xrestop libjpeg-turbo-progs libturbojpeg0-dev libjpeg62-turbo-dev procps time bc
    libx11-dev libxext-dev libxrandr-dev libxrender-dev xfonts-base xscreensaver lintian
    pkg-config dpkg-dev libvips-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    emscripten node-acorn nodejs chromium firefox-esr ffmpeg
)
case "${1:-}" in
    --play) packages=("${play_packages[@]}") ;;
    --linux) packages=("${linux_packages[@]}") ;;
    *) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Some builds of nodejs bring npm with them and conflict with Debian's npm package.
[ -n "${1:-}" ] || command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# npm packages, exactly as locked: the page's build tool (studio/) and the browser tests'
# (studio/tests/). npm records what it installed in node_modules/.package-lock.json; when that
# names the same packages at the same versions as the lock, there is nothing to do. Only those
# are compared, as other npm versions write the other fields differently; an optional package
# for another system (esbuild's binary for each) is in the lock but never installed here.
install_locked() {  # install_locked DIR WHAT
    local dir
    dir=$(cd "$(dirname "$0")/../$1" && pwd)
    if ! node -e '
        const fs = require("fs");
        const fits = (list, value) => !list || list.includes(value) ||
            (list.every((v) => v.startsWith("!")) && !list.includes("!" + value));
        const here = (p) => !p.optional || (fits(p.os, process.platform) && fits(p.cpu, process.arch));
        const packages = (file) => {
            const all = JSON.parse(fs.readFileSync(file, "utf8")).packages;
            return JSON.stringify(Object.keys(all).filter((k) => k !== "" && here(all[k])).sort()
                .map((k) => [k, all[k].version, all[k].integrity]));
        };
        const dir = process.argv[1];
        process.exit(packages(dir + "/package-lock.json") === packages(dir + "/node_modules/.package-lock.json") ? 0 : 1);
    ' "$dir" 2>/dev/null; then
        echo "installing $2"
        (cd "$dir" && npm ci --no-audit --no-fund)
    fi
}
[ -n "${1:-}" ] && exit 0
install_locked studio "the page's build tool"
install_locked studio/tests "the browser tests' packages"
