#!/usr/bin/env bash
# The four options stored in shapes the player never writes, planted by importing a .reg file
# with `regedit /s`: REG_BINARY, REG_MULTI_SZ, REG_EXPAND_SZ, values with no data, and texts
# of 1 MB. Each option is read on its own; one that cannot be read as text or does not
# convert is a read failure, which leaves it zero (a clear box; a Speed of 0 reads as 75).
# For each shape:
#   - the show ("/s") moves and stretches the frame as the options read, and ends on a click;
#   - the key, exported, is the same after the show and after the dialog's Cancel;
#   - the dialog ("/c") closed with OK stores what it read (its boxes and scroll bar).
# The table's choices tell a misread from the right reading: a binary read as a number, a
# multi-string's second string, an expanded variable, or a 1 MB text's first 255 characters
# would each give another value.
set -u
export WINEPREFIX=${WINEPREFIX:-/tmp/wine-registry-shapes${E2E_DISPLAY:+-$E2E_DISPLAY}}
source "$(dirname "$0")/lib.sh"
e2e_begin

# What an expandable value would become if the player expanded it.
export SHAPES_ONE=1

frames=$E2E_WORK/frames
make_red_frames "$frames"
saver=$E2E_WORK/shapes.scr
"$SCRPACK" pack -o "$saver" --template "$PLAYER" --hide-credit "$frames"/frame*.jpg >/dev/null

# plant MOVING STRETCH REVERSE SPEED: replaces the options with these values. Each is written
# as a .reg file has it ("hex:…", "hex(N):…"), or as
#   sz:TEXT          a text (REG_SZ), "sz:" the empty one
#   multi:A|B        a REG_MULTI_SZ of the strings A and B
#   expand:TEXT      a REG_EXPAND_SZ
#   mb:TEXT:FILL     a 1 MB text: TEXT and blanks up to 255 characters, then FILL to the end,
#                    so that its first 255 characters alone would read as TEXT
plant() {
    python3 - "$E2E_WORK/plant.reg" "$PRODUCT" "$@" <<'PY'
import sys

out, product, values = sys.argv[1], sys.argv[2], sys.argv[3:]
def wide_hex(text, code):
    return f"hex({code}):" + ",".join(f"{b:02x}" for b in text.encode("utf-16-le"))
def reg_data(stored):
    kind, _, rest = stored.partition(":")
    if kind == "sz":
        return '"' + rest.replace("\\", "\\\\").replace('"', '\\"') + '"'
    if kind == "multi":
        return wide_hex("\0".join(rest.split("|")) + "\0\0", 7)
    if kind == "expand":
        return wide_hex(rest + "\0", 2)
    if kind == "mb":
        text, fill = rest.rsplit(":", 1)
        return '"' + text.ljust(255) + fill * ((1 << 20) - 255) + '"'
    return stored  # as a .reg file writes it
# The product's key is deleted first: no value of an earlier plant stays.
lines = ["Windows Registry Editor Version 5.00", "", f"[-HKEY_CURRENT_USER\\Software\\{product}]", "",
         f"[HKEY_CURRENT_USER\\Software\\{product}\\Options]"]
lines += [f'"{name}"={reg_data(stored)}' for name, stored in zip(("Moving", "Stretch", "Reverse", "Speed"), values)]
with open(out, "w", encoding="utf-16") as f:
    f.write("\r\n".join(lines) + "\r\n")
PY
    "$WINE" regedit /s "Z:${E2E_WORK//\//\\}\\plant.reg" >"$E2E_WORK/regedit.out" 2>&1
}

# exported FILE: the options' key as `reg export` writes it.
exported() {
    rm -f "$1"
    "$WINE" reg export "$OPTIONS" "Z:${1//\//\\}" /y >"$E2E_WORK/export.out" 2>&1 && [ -s "$1" ]
}

frame_box() { convert "$1" -fuzz 12% -trim -format '%wx%h%O' info:; }

# show_reads SHAPE MOVING STRETCH: the show's frame is stretched or not, moves or not, and
# the show ends on a click.
show_reads() {
    local shape=$1 moving=$2 stretch=$3 size=187x199 first second status
    [ "$stretch" = 1 ] && size=722x768
    xdotool mousemove 0 0
    start_player "$saver" /s
    if ! wait_window "$PRODUCT" 20 >/dev/null; then
        fail "$shape: the show's window appears"
        stop_player
        return
    fi
    sleep 1.5
    screenshot "$E2E_WORK/$shape-1.png"
    sleep 0.8
    screenshot "$E2E_WORK/$shape-2.png"
    first=$(frame_box "$E2E_WORK/$shape-1.png")
    second=$(frame_box "$E2E_WORK/$shape-2.png")
    check "$shape: the show's frame is $size (Stretch $stretch; $first)" [ "${first%%+*}" = "$size" ]
    if [ "$moving" = 1 ]; then
        check "$shape: the frame moves (Moving 1; $first, then $second)" [ "$first" != "$second" ]
    else
        check "$shape: the frame stays (Moving 0; $first, then $second)" [ "$first" = "$second" ]
    fi
    xdotool click 1
    status=$(wait_player 10)
    check "$shape: the show ends on a click with status 0 (got $status)" [ "$status" = 0 ]
    stop_player
    check "$shape: no crash window after the show" [ -z "$(crash_window)" ]
    check "$shape: no player left after the show" no_player_left
}

# dialog_closes SHAPE KEY: opens the dialog, closes it with the key; true when it ended with
# status 0.
dialog_closes() {
    local shape=$1 key=$2 dialog status
    start_player "$PLAYER" /c
    if ! dialog=$(wait_window "$PRODUCT Settings" 20); then
        fail "$shape: the dialog opens"
        stop_player
        return 1
    fi
    sleep 0.5
    # Real key presses: Wine drops the synthetic ones that "xdotool key --window" sends.
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key "$key"
    status=$(wait_player 15)
    stop_player
    check "$shape: the dialog closed with $key ends with status 0 (got $status)" [ "$status" = 0 ]
    check "$shape: no crash window after the dialog" [ -z "$(crash_window)" ]
    check "$shape: no player left after the dialog" no_player_left
    [ "$status" = 0 ]
}

before=$E2E_WORK/before.reg after=$E2E_WORK/after.reg
unchanged() { exported "$after" && cmp -s "$before" "$after"; }
# The dialog's OK stores what it read: flags as 1 or 0, and Speed. The show's Reverse and
# Speed are not seen on the screen; the show and the dialog read through the same code.
while read -r shape moving stretch reverse speed read_as; do
    [ -z "$shape" ] || [ "${shape:0:1}" = "#" ] && continue
    if ! plant "$moving" "$stretch" "$reverse" "$speed" || ! exported "$before" ||
        [ "$(iconv -f UTF-16 -t UTF-8 "$before" | grep -cE '^"(Moving|Stretch|Reverse|Speed)"=')" != 4 ]; then
        fail "$shape: the values are planted"
        continue
    fi
    read -r m s r v <<<"$read_as"
    show_reads "$shape" "$m" "$s"
    check "$shape: the show wrote nothing" unchanged
    dialog_closes "$shape" Escape && check "$shape: Cancel wrote nothing" unchanged
    if dialog_closes "$shape" Return; then
        got=$(stored_options)
        expected="Moving=$m Stretch=$s Reverse=$r Speed=$v"
        check "$shape: the dialog read $expected (OK stored $got)" [ "$got" = "$expected" ]
    fi
done <<'EOF'
# shape    Moving          Stretch        Reverse              Speed             read as: Moving Stretch Reverse Speed
binary     hex:31,00       hex:01         hex:30               hex:64,00,00,00   1 0 0 75
multi-sz   multi:0|1       multi:1|0      multi:false|true     multi:20|100      0 1 0 20
expand-sz  expand:1        expand:0       expand:%SHAPES_ONE%  expand:140        1 0 0 140
no-data    sz:             hex:           hex(0):              hex(1):           0 0 0 75
1-mb-text  mb:1:x          mb:true:x      mb:-1:x              mb:10:0           0 0 0 75
EOF

e2e_end
