#!/usr/bin/env bash
# The Debian package as CPack makes it from a build folder: its name, the program, the link
# in xscreensaver's folder and the settings description, and a dependency for each library
# the program loads. Quick: it packs and reads, installs nothing (tests/x11/deb_installs.sh
# does, in a fresh system: scripts/check-deb.sh).
#
# usage: tests/x11/deb_package.sh BUILD_DIR   (lumenweave-x11 built there)
set -u
if [ $# -ne 1 ] || [ ! -f "$1/CPackConfig.cmake" ]; then
    echo "usage: $0 BUILD_DIR (a configured build folder with lumenweave-x11 built)" >&2
    exit 2
fi
build=$(realpath "$1")
X11_WORK=$(mktemp -d /tmp/lumenweave-deb-package.XXXXXX)
trap 'rm -rf "$X11_WORK"' EXIT
# shellcheck source=tests/x11/common.sh
source "$(dirname "$0")/common.sh"

# Packed into a folder of its own, so the build folder gains nothing.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$X11_WORK/out" >"$X11_WORK/cpack.log" 2>&1; then
    fail "cpack -G DEB makes a package"
    tail -n 20 "$X11_WORK/cpack.log" >&2
    tally
    exit
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$X11_WORK/out/lumenweave-x11_${version}_amd64.deb
check "cpack -G DEB makes $(basename "$deb")" [ -f "$deb" ]
[ -f "$deb" ] || { tally; exit; }
field() { dpkg-deb -f "$deb" "$1"; }
check "its control names the package, its version and amd64" \
    [ "$(field Package) $(field Version) $(field Architecture)" = "lumenweave-x11 $version amd64" ]

listed() {  # listed TYPE MODE-START PATH [TARGET]: a line of "dpkg-deb -c" for that entry
    dpkg-deb -c "$deb" | awk -v mode="$1" -v path="$2" -v target="${3:-}" '
        index($1, mode) == 1 && $6 == path && (target == "" ? NF == 6 : $7 == "->" && $8 == target) { found = 1 }
        END { exit !found }'
}
check "it holds the program, executable, in /usr/bin" listed -rwxr-xr-x ./usr/bin/lumenweave-x11
check "it holds xscreensaver's link to the program" \
    listed l ./usr/libexec/xscreensaver/lumenweave-x11 ../../bin/lumenweave-x11
check "it holds the settings description in xscreensaver's config folder" \
    listed -rw-r--r-- ./usr/share/xscreensaver/config/lumenweave-x11.xml

# Each library the packaged program names is in a package that Depends lists: installing it
# alone then brings every one (the system's own package for the library is taken as the one).
dpkg-deb -x "$deb" "$X11_WORK/root"
depended_on() { [ -n "$1" ] && [[ "$depends" == *" $1 "* ]]; }
depends=" $(field Depends | sed 's/([^)]*)//g; s/[ ]//g; s/,/ /g') "
for soname in $(readelf -d "$X11_WORK/root/usr/bin/lumenweave-x11" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(dpkg -S "*/x86_64-linux-gnu/$soname" 2>/dev/null | sed -n '1s/:.*//p')
    check "Depends lists ${owner:-the package of $soname} for $soname" depended_on "$owner"
done
size=$(stat -c %s "$deb")
log "package: $(basename "$deb"), $size bytes"
tally
