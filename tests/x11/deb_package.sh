#!/usr/bin/env bash
# The Debian package as CPack makes it from a build folder: its name, the program, the link
# in xscreensaver's folder and the settings description, the manual pages, the copyright and
# the changelog, scrpack able to make a saver on its own, a dependency for each library the
# programs load, and lintian finding no error and no warning. Quick: it packs and reads, installs nothing (tests/x11/deb_installs.sh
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
check "it holds scrpack, executable, in /usr/bin" listed -rwxr-xr-x ./usr/bin/scrpack
for page in man6/lumenweave-x11.6.gz man1/scrpack.1.gz; do
    check "it holds the manual page $page" listed -rw-r--r-- "./usr/share/man/$page"
done
for file in copyright changelog.gz; do
    check "it holds $file in its doc folder" listed -rw-r--r-- "./usr/share/doc/lumenweave-x11/$file"
done

# Each library the packaged program names is in a package that Depends lists: installing it
# alone then brings every one (the system's own package for the library is taken as the one).
dpkg-deb -x "$deb" "$X11_WORK/root"
depended_on() { [ -n "$1" ] && [[ "$depends" == *" $1 "* ]]; }
depends=" $(field Depends | sed 's/([^)]*)//g; s/[ ]//g; s/,/ /g') "
for soname in $(for program in lumenweave-x11 scrpack; do
    readelf -d "$X11_WORK/root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
done | sort -u); do
    owner=$(dpkg -S "*/x86_64-linux-gnu/$soname" 2>/dev/null | sed -n '1s/:.*//p')
    check "Depends lists ${owner:-the package of $soname} for $soname" depended_on "$owner"
done

# The packaged scrpack carries the Windows players: a saver is made from a JPEG alone, and
# the packaged player finds nothing wrong with it.
convert -size 64x48 xc:teal "$X11_WORK/frame.jpg"
packs_alone() {
    "$X11_WORK/root/usr/bin/scrpack" pack -o "$X11_WORK/made.scr" "$X11_WORK/frame.jpg" &&
        "$X11_WORK/root/usr/bin/scrpack" info "$X11_WORK/made.scr" >/dev/null
}
check "the packaged scrpack makes a saver from a JPEG without --template" packs_alone
check "the manual pages read without a warning from man" bash -c '
    for page in "$1"/usr/share/man/man*/*.gz; do
        [ -z "$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" ] || { echo "  $page"; exit 1; }
    done' - "$X11_WORK/root"

# lintian: no error and no warning (its informational notes are listed, not counted).
if command -v lintian >/dev/null; then
    lintian --no-cfg -EIL +pedantic "$deb" >"$X11_WORK/lintian.txt" 2>&1
    grep -E '^[IPX]: ' "$X11_WORK/lintian.txt" | sed 's/^/  lintian note: /' >&2
    problems() { grep -E '^[EW]: ' "$X11_WORK/lintian.txt"; }
    check "lintian finds no error and no warning" eval '! problems'
    problems >&2
else
    fail "lintian is installed (scripts/setup.sh installs it)"
fi
size=$(stat -c %s "$deb")
log "package: $(basename "$deb"), $size bytes"
tally
