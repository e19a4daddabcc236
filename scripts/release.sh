#!/usr/bin/env bash
# Builds what someone who only makes or plays savers needs and writes it to
# dist/lumenweave-VERSION.zip: the authoring page, both players, scrpack for Linux (x86_64)
# and for Windows (x64, static), the Debian packages of the Linux player and of scrpack, the
# demo saver, the README and SHA256SUMS of the others.
# The version is the one in common/product_info.h. Two runs from one commit give the same
# zip: every date in it is the commit's (SOURCE_DATE_EPOCH, which a tree without its history
# must be given).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

version=$(sed -n 's/^#define LUMENWEAVE_VERSION_TEXT "\([0-9.]*\)"$/\1/p' common/product_info.h)
if [ -z "$version" ]; then
    echo "release.sh: no LUMENWEAVE_VERSION_TEXT in common/product_info.h" >&2
    exit 1
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) \
        || { echo "release.sh: no commit here; give SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

# The players first: scrpack and the page carry both.
build() {  # build PRESET [TARGET...]
    local preset=$1 targets=()
    shift
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}"
}
build win32 lumenweave_player
build win64 lumenweave_player lumenweave_demo
build native scrpack lumenweave-x11 lumenweave_x11_docs
build tools-win64
build web

[ "$(build/native/scrpack --version)" = "scrpack $version" ] \
    || { echo "release.sh: build/native/scrpack is not version $version" >&2; exit 1; }

name=lumenweave-$version
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
install -m 644 build/web/lumenweave-studio.html "$staging/lumenweave-studio.html"
install -m 644 build/win32/lumenweave.scr "$staging/lumenweave-32.scr"
install -m 644 build/win64/lumenweave.scr "$staging/lumenweave-64.scr"
install -m 644 build/win64/lumenweave-demo.scr "$staging/lumenweave-demo.scr"
install -m 755 -s build/native/scrpack "$staging/scrpack"
install -m 644 build/tools-win64/scrpack.exe "$staging/scrpack.exe"
install -m 644 README.md "$staging/README.md"
# The Debian packages, dated like the rest (CPack takes SOURCE_DATE_EPOCH).
cpack -G DEB --config build/native/CPackConfig.cmake -B "$staging/debs" >"$staging/cpack.log" 2>&1 \
    || { tail -n 20 "$staging/cpack.log" >&2; exit 1; }
for deb in lumenweave-x11 lumenweave-tools; do
    install -m 644 "$staging/debs/${deb}_${version}_amd64.deb" "$staging/"
done
rm -rf "$staging/debs" "$staging/cpack.log"
sums=$(cd "$staging" && LC_ALL=C sha256sum -- $(LC_ALL=C ls))
printf '%s\n' "$sums" >"$staging/SHA256SUMS"

mkdir -p dist
python3 scripts/write-repeatable-zip.py "$staging" "$name" "dist/$name.zip"
echo "dist/$name.zip:"
sed 's/^/  /' "$staging/SHA256SUMS"
echo "  $(sha256sum <"dist/$name.zip" | cut -d ' ' -f 1)  (the zip)"
