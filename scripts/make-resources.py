#!/usr/bin/env python3
"""Makes the player's pictures: the program icon, the banner's hand cursor and the banner.

Run from anywhere: python3 scripts/make-resources.py
Writes resources/lumenweave.ico, resources/hand.cur and resources/banner.jpg. The icon and
the cursor are drawn here pixel by pixel; the banner is drawn by ImageMagick's convert.
Every byte of these files ends up in the fixed-size player, so they are kept small.
"""
import pathlib
import struct
import subprocess

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"


def bitmap_header(width, height, bits, colours):
    # Icons and cursors store the colour bitmap and the transparency mask stacked, so the
    # header's height is twice the picture's.
    row = ((width * bits + 31) // 32) * 4
    mask_row = ((width + 31) // 32) * 4
    image_size = (row + mask_row) * height
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, image_size,
                       0, 0, colours, 0)


def pack_rows(rows, bits):
    """Packs rows of palette indexes bottom-up, each row padded to four bytes."""
    out = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bits == 8:
            line.extend(row)
        else:
            for start in range(0, len(row), 8):
                byte = 0
                for offset, value in enumerate(row[start:start + 8]):
                    byte |= (value & 1) << (7 - offset)
                line.append(byte)
        while len(line) % 4:
            line.append(0)
        out.extend(line)
    return bytes(out)


# ---- The hand cursor: 32 x 32, two colours, hot spot at the fingertip (6, 2) -----------

HAND_PARTS = [  # (left, top, right, bottom) inclusive: the white inside of the hand
    (5, 3, 7, 17),     # index finger, pointing up
    (9, 9, 11, 17),    # middle finger
    (13, 10, 15, 17),  # ring finger
    (17, 12, 18, 17),  # little finger
    (1, 15, 3, 19),    # thumb
    (3, 18, 4, 21),    # where the thumb meets the palm
    (5, 18, 18, 23),   # palm
    (6, 24, 17, 25),   # heel of the hand
    (7, 27, 16, 29),   # cuff, set off by a line
]
CURSOR_HOT_SPOT = (6, 2)


def hand_pixels():
    inside = set()
    for left, top, right, bottom in HAND_PARTS:
        inside.update((x, y) for x in range(left, right + 1) for y in range(top, bottom + 1))

    def outline(x, y):
        return (x, y) not in inside and any(
            (x + dx, y + dy) in inside for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    return [["w" if (x, y) in inside else "k" if outline(x, y) else " " for x in range(32)]
            for y in range(32)]


def make_cursor():
    pixels = hand_pixels()
    assert pixels[CURSOR_HOT_SPOT[1]][CURSOR_HOT_SPOT[0]] == "k", "hot spot must be the tip"
    # Colour bits: 1 white, 0 black (and 0 where transparent). Mask bits: 1 transparent.
    colour = pack_rows([[1 if p == "w" else 0 for p in row] for row in pixels], 1)
    mask = pack_rows([[1 if p == " " else 0 for p in row] for row in pixels], 1)
    body = bitmap_header(32, 32, 1, 2) + struct.pack("<II", 0x000000, 0xFFFFFF) + colour + mask
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, *CURSOR_HOT_SPOT, len(body), 6 + 16)
    return header + entry + body, pixels


# ---- The program icon: 16 x 16 in 256-colour format -------------------------------------
# A dark tile with two woven strands of light crossing at a bright centre. The palette lists
# only the colours used (the format allows up to 256), which keeps the file small.

ICON_ROWS = [
    "................",
    ".##############.",
    ".#gg########cc#.",
    ".#ggg######ccc#.",
    ".##ggg####ccc##.",
    ".###ggg##ccc###.",
    ".####gggccc####.",
    ".#####goWc#####.",
    ".#####cWog#####.",
    ".####cccggg####.",
    ".###ccc##ggg###.",
    ".##ccc####ggg##.",
    ".#ccc######ggg#.",
    ".#cc########gg#.",
    ".##############.",
    "................",
]
ICON_COLOURS = {  # character -> (red, green, blue); '.' is transparent
    "#": (0x1B, 0x2A, 0x6B),
    "g": (0xF2, 0xC1, 0x4E),
    "c": (0x4F, 0xC3, 0xE0),
    "o": (0xFF, 0xE8, 0xA8),
    "W": (0xFF, 0xFF, 0xFF),
    ".": (0x00, 0x00, 0x00),
}


def make_icon():
    palette = list(ICON_COLOURS)
    indexes = [[palette.index(ch) for ch in row] for row in ICON_ROWS]
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0)
                            for r, g, b in (ICON_COLOURS[ch] for ch in palette))
    colour = pack_rows(indexes, 8)
    mask = pack_rows([[1 if ch == "." else 0 for ch in row] for row in ICON_ROWS], 1)
    body = bitmap_header(16, 16, 8, len(palette)) + colour_table + colour + mask
    header = struct.pack("<HHH", 0, 1, 1)
    # A colour count of 0 in the directory means 256 colours, with 8 bits per pixel.
    entry = struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 8, len(body), 6 + 16)
    return header + entry + body


# ---- The banner: 400 x 75, a gradient and the product's name ----------------------------

def make_banner(path):
    subprocess.run([
        "convert", "-size", "75x400", "gradient:#3FA7C9-#14205A", "-rotate", "90",
        "-font", "DejaVu-Sans-Bold", "-pointsize", "23", "-gravity", "west",
        "-fill", "#0B1238", "-annotate", "+22+2", "Lumenweave ScreenSaver",
        "-fill", "#FFFFFF", "-annotate", "+20+0", "Lumenweave ScreenSaver",
        "-strip", "-sampling-factor", "4:2:0", "-define", "jpeg:optimize-coding=true",
        "-quality", "62", str(path)], check=True)


def main():
    cursor, pixels = make_cursor()
    (RESOURCES / "hand.cur").write_bytes(cursor)
    (RESOURCES / "lumenweave.ico").write_bytes(make_icon())
    make_banner(RESOURCES / "banner.jpg")
    for name in ("lumenweave.ico", "hand.cur", "banner.jpg"):
        print(f"{name}: {(RESOURCES / name).stat().st_size} bytes")
    print("\n".join("".join(row) for row in pixels))


if __name__ == "__main__":
    main()
