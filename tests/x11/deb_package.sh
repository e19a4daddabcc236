#!/usr/bin/env bash
# The two Debian packages as CPack makes them from a build folder: the player's (the program,
# the link in xscreensaver's folder, the settings description, xsecurelock's module) and the
# tools' (scrpack, able to make a saver on its own), each with its manual page, copyright and
# changelog, a versioned dependency for each library its programs load and no other, and
# lintian finding no error and no warning. Quick: it packs and reads, installs nothing (tests/x11/deb_installs.sh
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
player_deb=$X11_WORK/out/lumenweave-x11_${version}_amd64.deb
tools_deb=$X11_WORK/out/lumenweave-tools_${version}_amd64.deb
for deb in "$player_deb" "$tools_deb"; do
    check "cpack -G DEB makes $(basename "$deb")" [ -f "$deb" ]
    [ -f "$deb" ] || { tally; exit; }
done
field() { dpkg-deb -f "$deb" "$1"; }
listed() {  # listed TYPE MODE-START PATH [TARGET]: a line of "dpkg-deb -c" for that entry
    dpkg-deb -c "$deb" | awk -v mode="$1" -v path="$2" -v target="${3:-}" '
        index($1, mode) == 1 && $6 == path && (target == "" ? NF == 6 : $7 == "->" && $8 == target) { found = 1 }
        END { exit !found }'
}
# Each library a packaged program names is in a package that Depends lists, at least at the
# version it was built against: installing the package alone then brings every one (the
# system's own package for the library is taken as the one).
depends_cover() {  # depends_cover PROGRAM...
    local depends soname owner program
    depends=" $(field Depends | sed 's/ *([^)]*)//g; s/[ ]//g; s/,/ /g') "
    for soname in $(for program in "$@"; do
        readelf -d "$X11_WORK/root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
    done | sort -u); do
        owner=$(dpkg -S "*/x86_64-linux-gnu/$soname" 2>/dev/null | sed -n '1s/:.*//p')
        check "$(field Package)'s Depends lists ${owner:-the package of $soname} for $soname" \
            bash -c '[ -n "$1" ] && [[ "$2" == *" $1 "* ]]' - "$owner" "$depends"
    done
    check "$(field Package)'s Depends give versions (dpkg-shlibdeps)" \
        bash -c '[[ "$1" == *"(>= "* ]]' - "$(field Depends)"
}

# The player: the program, xscreensaver's link and settings description, xsecurelock's module,
# its manual page and doc files; none of scrpack, nor the libraries only scrpack needs.
deb=$player_deb
rm -rf "$X11_WORK/root"
dpkg-deb -x "$deb" "$X11_WORK/root"
check "the player package is lumenweave-x11 $version for amd64" \
    [ "$(field Package) $(field Version) $(field Architecture)" = "lumenweave-x11 $version amd64" ]
check "it holds the program, executable, in /usr/bin" listed -rwxr-xr-x ./usr/bin/lumenweave-x11
check "it holds xscreensaver's link to the program" \
    listed l ./usr/libexec/xscreensaver/lumenweave-x11 ../../bin/lumenweave-x11
check "it holds the settings description in xscreensaver's config folder" \
    listed -rw-r--r-- ./usr/share/xscreensaver/config/lumenweave-x11.xml
check "it holds xsecurelock's module" listed -rwxr-xr-x ./usr/libexec/xsecurelock/saver_lumenweave
check "it holds the manual page lumenweave-x11(6)" listed -rw-r--r-- ./usr/share/man/man6/lumenweave-x11.6.gz
for file in copyright changelog.gz; do
    check "it holds $file in its doc folder" listed -rw-r--r-- "./usr/share/doc/lumenweave-x11/$file"
done
check "it holds no scrpack" bash -c '! dpkg-deb -c "$1" | grep -q scrpack' - "$deb"
check "it depends on no image or video library of scrpack's" \
    bash -c '! grep -Eq "libvips|libav|libswscale|libglib" <<<"$1"' - "$(field Depends)"
depends_cover lumenweave-x11

# The tools: scrpack, its manual page and doc files.
deb=$tools_deb
rm -rf "$X11_WORK/root"
dpkg-deb -x "$deb" "$X11_WORK/root"
check "the tools package is lumenweave-tools $version for amd64" \
    [ "$(field Package) $(field Version) $(field Architecture)" = "lumenweave-tools $version amd64" ]
check "it holds scrpack, executable, in /usr/bin" listed -rwxr-xr-x ./usr/bin/scrpack
check "it holds the manual page scrpack(1)" listed -rw-r--r-- ./usr/share/man/man1/scrpack.1.gz
for file in copyright changelog.gz; do
    check "it holds $file in its doc folder" listed -rw-r--r-- "./usr/share/doc/lumenweave-tools/$file"
done
depends_cover scrpack

# The packaged scrpack carries the Windows players: a saver is made from a JPEG alone, and
# the packaged player finds nothing wrong with it.
convert -size 64x48 xc:teal "$X11_WORK/frame.jpg"
packs_alone() {
    "$X11_WORK/root/usr/bin/scrpack" pack -o "$X11_WORK/made.scr" "$X11_WORK/frame.jpg" &&
        "$X11_WORK/root/usr/bin/scrpack" info "$X11_WORK/made.scr" >/dev/null
}
check "the packaged scrpack makes a saver from a JPEG without --template" packs_alone
dpkg-deb -x "$player_deb" "$X11_WORK/root"
check "the manual pages read without a warning from man" bash -c '
    for page in "$1"/usr/share/man/man*/*.gz; do
        [ -z "$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" ] || { echo "  $page"; exit 1; }
    done' - "$X11_WORK/root"

# lintian: no error and no warning for either package (its informational notes are listed,
# not counted).
if command -v lintian >/dev/null; then
    for deb in "$player_deb" "$tools_deb"; do
        lintian --no-cfg -EIL +pedantic "$deb" >"$X11_WORK/lintian.txt" 2>&1
        grep -E '^[IPX]: ' "$X11_WORK/lintian.txt" | sed 's/^/  lintian note: /' >&2
        problems() { grep -E '^[EW]: ' "$X11_WORK/lintian.txt"; }
        check "lintian finds no error and no warning in $(basename "$deb")" eval '! problems'
        problems >&2
        log "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
    done
else
    fail "lintian is installed (scripts/setup.sh installs it)"
fi
tally
