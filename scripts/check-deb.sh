#!/usr/bin/env bash
# The Debian package on a bare Debian 12: builds lumenweave-x11, packs it with CPack, makes a
# saver of one flat colour, and then, in a fresh minimal Debian 12 (debootstrap's minbase in
# a chroot), installs the test tools (Xvfb, ImageMagick) and runs tests/x11/deb_installs.sh:
# "apt-get install ./lumenweave-x11_*.deb" must bring what the package depends on from the
# archive, and the installed program must play the saver and end on SIGTERM with status 0.
#
# Takes about 30 seconds on 2 cores with the program already built (most of it apt-get
# fetching and installing some 90 packages), plus about 1 minute the first time for
# debootstrap, whose tree is kept in /var/tmp/fresh-debian-base (FRESH_BASE) for later runs.
# Too slow for scripts/test.sh, which only checks what the package holds
# (tests/x11/deb_package.sh).
#
# usage: scripts/check-deb.sh [BUILD_DIR]   (as root; default build/native; needs the network
#        to Debian's archive; the Windows players in build/win32 and build/win64 for scrpack)
set -u
cd "$(dirname "$0")/.."
build=${1:-build/native}
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: run as root (debootstrap, chroot)" >&2
    exit 2
fi
for player in build/win32/lumenweave.scr build/win64/lumenweave.scr; do
    [ -f "$player" ] || { echo "$0: $player is missing: run scripts/build.sh first" >&2; exit 2; }
done
SECONDS=0
set -e
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target lumenweave-x11 scrpack -j2 >/dev/null
set +e

work=$(mktemp -d /var/tmp/lumenweave-check-deb.XXXXXX)
root=$work/root
mounted=()
cleanup() {
    # Anything still running inside the chroot was started by this check.
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -9 "${proc#/proc/}" 2>/dev/null
    done
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "$root/${mounted[i]}" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

mkdir "$work/package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { tail -n 20 "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/lumenweave-x11_*_amd64.deb) || exit 1
convert -size 400x300 'xc:#2080c0' -quality 92 "$work/frame.jpg" &&
    "$build/scrpack" pack -o "$work/flat.scr" --template build/win64/lumenweave.scr \
        "$work/frame.jpg" "$work/frame.jpg" >/dev/null || exit 1

# The same cached tree as the project's other bare-machine check.
base=${FRESH_BASE:-/var/tmp/fresh-debian-base}
if [ ! -x "$base/bin/bash" ]; then
    command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -n 5 "$work/debootstrap.log"; echo "debootstrap failed"; exit 1; }
    cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/" 2>/dev/null
    rm -f "$base/etc/apt/sources.list"
fi
mkdir "$root"
cp -a "$base/." "$root/"
mkdir -p "$root/srv/check/tests/x11" "$root/srv/check/scripts"
cp "$deb" "$work/flat.scr" "$root/srv/check/"
cp tests/tally.sh "$root/srv/check/tests/"
cp tests/x11/common.sh tests/x11/deb_installs.sh "$root/srv/check/tests/x11/"
cp scripts/x_display.sh "$root/srv/check/scripts/"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
# This machine's way to the archive (its apt settings, its certificate authorities).
cp /etc/apt/apt.conf.d/* "$root/etc/apt/apt.conf.d/" 2>/dev/null
mkdir -p "$root/usr/local/share/ca-certificates"
cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/" 2>/dev/null
# No service that a package brings is started in the chroot.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
for m in proc sys dev dev/pts dev/shm; do
    mkdir -p "$root/$m"
    mount --bind "/$m" "$root/$m" && mounted+=("$m")
done

log=/var/tmp/lumenweave-check-deb.log
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 bash -c '
    set -e
    cd /srv/check
    apt-get update -q
    echo "on the bare system, the package would bring:" $(apt-get install -s --no-install-recommends \
        ./lumenweave-x11_*.deb | sed -n "s/^Inst \([^ ]*\) .*/\1/p" | grep -vx lumenweave-x11)
    apt-get install -y -q --no-install-recommends xvfb x11-utils imagemagick
    missing=
    for p in $(dpkg-deb -f lumenweave-x11_*.deb Depends | sed "s/([^)]*)//g; s/,/ /g"); do
        dpkg-query -W -f="\${Status}" "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    echo "before the package: not installed:${missing:- (none)}"
    set +e
    bash tests/x11/deb_installs.sh lumenweave-x11_*.deb flat.scr
' >"$log" 2>&1
code=$?
grep -E '^(on the bare system|before the package|PASS|FAIL|[0-9]+ passed)' "$log"
[ $code -eq 0 ] || tail -n 20 "$log"
echo "bare Debian 12: $(basename "$deb") ($(stat -c %s "$deb") bytes), exit $code in ${SECONDS}s (log: $log)"
exit $code
