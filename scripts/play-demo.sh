#!/usr/bin/env bash
# Sets up, builds and plays the bundled demo saver full screen under Wine.
# With a display: plays until a key, click or mouse movement ends the show.
# Without one: plays on a virtual display for a few seconds, saves screenshots of the show
# and of the settings dialog as PNG files, prints where they are, and ends the show itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --play
# The 64-bit player and the demo saver only: no tests, tools or page.
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$(nproc)" --target lumenweave_player lumenweave_demo

demo=$PWD/build/win64/lumenweave-demo.scr
# Wine needs a UTF-8 locale for file names beyond ASCII, whatever the caller has set.
export LC_ALL=C.UTF-8
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
export WINEPREFIX=${WINEPREFIX:-$HOME/.lumenweave-wine}
wine=/usr/lib/wine/wine64

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1
    echo "playing $demo; press a key or move the mouse to end the show"
    "$wine" "$demo" /s >/dev/null 2>&1
    exit 0
fi

source scripts/x_display.sh
x_display_start -f 47
trap 'x_display_stop; /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
[ -f "$WINEPREFIX/system.reg" ] || { echo "making a Wine prefix (once)"; "$wine" wineboot -i >/dev/null 2>&1; /usr/lib/wine/wineserver -w; }

out=$PWD/out/demo
mkdir -p "$out"
"$wine" "$demo" /s >"$out/player.log" 2>&1 &
player=$!
wait_for 20 xdotool search --onlyvisible --name '^Lumenweave ScreenSaver$' >/dev/null 2>&1 || true
sleep 2
import -window root "$out/show-1.png"
sleep 1
import -window root "$out/show-2.png"
window=$(xdotool search --onlyvisible --name '^Lumenweave ScreenSaver$' | head -n 1 || true)
[ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null; xdotool key space || true
for _ in $(seq 50); do kill -0 $player 2>/dev/null || break; sleep 0.1; done
kill $player 2>/dev/null || true

"$wine" "$demo" /c >"$out/dialog.log" 2>&1 &
dialog=$!
wait_for 20 xdotool search --onlyvisible --name '^Lumenweave ScreenSaver Settings$' >/dev/null 2>&1 || true
sleep 1
import -window root "$out/settings.png"
kill $dialog 2>/dev/null || true

echo "no display here: played the demo on a virtual display; screenshots:"
ls -1 "$out"/*.png
