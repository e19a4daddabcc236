#!/usr/bin/env bash
# The Debian package on a system: "apt-get install ./PACKAGE.deb" brings what it depends on
# from the archive, puts the program, xscreensaver's link to it and its settings description
# where they belong, and the installed /usr/bin/lumenweave-x11 then plays a saver on an Xvfb
# and ends with status 0 on SIGTERM; "apt-get remove" takes the files away again.
#
# usage: tests/x11/deb_installs.sh PACKAGE.deb SAVER.scr   (as root)
#
# It installs and removes a package on the system it runs on, so it is meant for a throwaway
# one: scripts/check-deb.sh runs it in a fresh Debian 12 chroot. The saver's frames must all
# be of one flat colour (the colour and size of the first are what it looks for); Xvfb and
# ImageMagick must be there.
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 PACKAGE.deb SAVER.scr" >&2
    exit 2
fi
deb=$(realpath "$1") saver=$(realpath "$2")
X11_WORK=$(mktemp -d /tmp/lumenweave-deb.XXXXXX)
# shellcheck source=tests/x11/common.sh
source "$(dirname "$0")/common.sh"

program=/usr/bin/lumenweave-x11
hack_link=/usr/libexec/xscreensaver/lumenweave-x11
settings_xml=/usr/share/xscreensaver/config/lumenweave-x11.xml
player_pid=
cleanup() {
    [ -n "$player_pid" ] && kill -9 "$player_pid" 2>/dev/null
    x11_stop_server
    rm -rf "$X11_WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

export DEBIAN_FRONTEND=noninteractive
if apt-get install -y --no-install-recommends "$deb" >"$X11_WORK/install.log" 2>&1; then
    pass "apt-get installs $(basename "$deb") with what it depends on"
else
    fail "apt-get installs $(basename "$deb") with what it depends on"
    tail -n 20 "$X11_WORK/install.log" >&2
    tally
    exit
fi
installed_version() { dpkg-query -W -f='${Status} ${Version}' lumenweave-x11 2>/dev/null; }
check "dpkg knows it installed at the package's version" \
    [ "$(installed_version)" = "install ok installed $(dpkg-deb -f "$deb" Version)" ]
check "the program is in /usr/bin" [ -x "$program" ]
links_to_program() { [ -L "$hack_link" ] && [ "$(readlink -f "$hack_link")" = "$program" ]; }
check "xscreensaver's folder has a link to it" links_to_program
check "the settings description is in xscreensaver's config folder" \
    grep -q '<screensaver name="lumenweave-x11"' "$settings_xml"
libraries_found() { ldd "$program" >"$X11_WORK/ldd.txt" && ! grep -q 'not found' "$X11_WORK/ldd.txt"; }
check "every library the program needs is there" libraries_found

read -r fw fh r g b < <(x11_frame_of "$saver") || { fail "the saver's first frame reads"; exit 1; }
colour="$r $g $b"
frame_shown() { x11_shows_centred "$fw" "$fh" "$colour"; }
x11_start_server || exit 1
"$program" --root --no-moving "$saver" >"$X11_WORK/player.out" 2>&1 &
player_pid=$!
if wait_for 10 frame_shown; then
    pass "the installed program shows the ${fw}x$fh frame centred in its colour ($colour)"
else
    fail "the installed program shows the frame centred in its colour (seen: $X11_LAST_COLOURS)"
fi
check "it still plays after the frame is up" kill -0 "$player_pid"
kill -TERM "$player_pid"
ended() { ! kill -0 "$player_pid" 2>/dev/null; }
if wait_for 2 ended; then
    wait "$player_pid"
    status=$?
    check "SIGTERM ends it with status 0 (got $status)" [ "$status" -eq 0 ]
else
    fail "SIGTERM ends it within 2 s"
fi
player_pid=
check "it wrote nothing on stderr or stdout" [ ! -s "$X11_WORK/player.out" ]
[ -s "$X11_WORK/player.out" ] && cat "$X11_WORK/player.out" >&2

removed() {
    apt-get remove -y lumenweave-x11 >"$X11_WORK/remove.log" 2>&1 &&
        [ ! -e "$program" ] && [ ! -L "$hack_link" ] && [ ! -e "$settings_xml" ]
}
check "apt-get remove takes the program, the link and the description away" removed
tally
