#!/usr/bin/env python3
"""Makes the hostile savers of the end-to-end hardening suite, one file per case.

Usage: make-hostile-savers.py --scrpack SCRPACK --template PLAYER OUTDIR

The well-formed ones are packed by scrpack from frames drawn with ImageMagick; the packer
refuses malformed input, so the broken ones are packed savers with their bytes rewritten
here. Prints one line per saver: NAME, then what it holds.
"""
import argparse
import os
import random
import struct
import subprocess
import sys
import tempfile

from saver_format import TEMPLATE_SIZE, durations, saver

FRAME_COUNT_AT = TEMPLATE_SIZE
FIRST_FRAME_SIZE_AT = TEMPLATE_SIZE + 10
RED = "rgb(224,64,32)"


def draw(path, size, colour, *options):
    subprocess.run(["convert", "-size", size, "xc:" + colour, "-density", "96", "-units",
                    "PixelsPerInch", "-quality", "92", *options, path], check=True)


def pack(scrpack, template, out, frames):
    subprocess.run([scrpack, "pack", "-o", out, "--template", template, *frames],
                   check=True, stdout=subprocess.DEVNULL)
    with open(out, "rb") as f:
        return bytearray(f.read())


def with_int32(saver, at, value):
    patched = bytearray(saver)
    patched[at:at + 4] = struct.pack("<i", value)
    return patched


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scrpack", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("outdir")
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)

    with open(args.template, "rb") as f:
        template = f.read()
    if len(template) != TEMPLATE_SIZE:
        sys.exit(f"make-hostile-savers: {args.template} is not a {TEMPLATE_SIZE}-byte template")

    savers = {}
    with tempfile.TemporaryDirectory() as work:
        def frame(name, size, colour, *options):
            path = os.path.join(work, name + ".jpg")
            draw(path, size, colour, *options)
            return path

        red1 = frame("red1", "187x199", RED)
        red2 = frame("red2", "187x199", RED)
        packed = lambda name, *frames: pack(args.scrpack, args.template,
                                            os.path.join(work, name + ".scr"), list(frames))
        plain = packed("plain", red1, red2)
        single = packed("single", red1)

        savers["plain"] = (plain, "two red 187 x 199 frames, well formed")
        savers["bare-template"] = (bytearray(template), "the template alone, no payload")
        # Whatever follows the frames, they play: whole durations, or a tail the player ignores.
        savers["durations-whole"] = (plain + durations([30, 30]), "frame durations of 2 s each")
        savers["durations-cut-short"] = (plain + durations([30, 30])[:-3],
                                         "frame durations without their last 3 bytes")
        savers["durations-wrong-count"] = (plain + durations([30, 30, 30]),
                                           "frame durations for 3 frames after 2")
        savers["random-tail"] = (plain + bytes(random.Random(7).getrandbits(8) for _ in range(64)),
                                 "64 random bytes after the frames")
        savers["header-cut-short"] = (plain[:TEMPLATE_SIZE + 6], "6 of the 10 header bytes")
        for value, name in ((0, "0"), (-1, "minus-1"), (1025, "1025"), (2147483647, "2147483647")):
            savers[f"framecount-{name}"] = (with_int32(plain, FRAME_COUNT_AT, value),
                                            f"FrameCount {value}, two records follow")
        for value, name in ((0, "0"), (-1, "minus-1"), (2147483647, "2147483647")):
            savers[f"framesize-{name}"] = (with_int32(plain, FIRST_FRAME_SIZE_AT, value),
                                           f"record 1 has FrameSize {value}")
        held = len(single) - (FIRST_FRAME_SIZE_AT + 4)
        savers["framesize-past-end"] = (with_int32(single, FIRST_FRAME_SIZE_AT, held + 1),
                                        f"FrameSize {held + 1}, the file holds {held}")

        noise = random.Random(20240611)
        junk = bytes(noise.getrandbits(8) for _ in range(4096))
        savers["random-record"] = (saver(template, junk), "one record of 4096 random bytes")
        # A noisy frame, so that most of its bytes are image data and the cut falls inside it.
        noisy = frame("noisy", "187x199", RED, "-attenuate", "0.25", "+noise", "Gaussian")
        with open(noisy, "rb") as f:
            whole = f.read()
        half = whole[:len(whole) // 2]
        savers["jpeg-cut-in-half"] = (saver(template, half),
                                      f"one record: the first {len(half)} of {len(whole)} JPEG bytes")

        # Frame headers claiming huge sizes over the data of a small frame.
        with open(red1, "rb") as f:
            small = f.read()
        one_frame = lambda data: saver(template, data)

        def claiming(width, height, stray=b""):
            data = bytearray(small)
            sof = data.index(b"\xff\xc0")
            data[sof + 5:sof + 9] = struct.pack(">HH", height, width)
            return one_frame(data[:2] + stray + data[2:])

        for side in (40000, 32767, 20000):
            savers[f"claims-{side}x{side}"] = (claiming(side, side),
                                               f"one frame whose header claims {side} x {side} pixels")
        # Decoders skip stray bytes between segments; the claim behind them must still be seen.
        savers["stray-bytes-hide-a-claim"] = (claiming(49157, 27397, b"\x00\x12\x34"),
                                              "three stray bytes after SOI, then a header claiming 49157 x 27397")
        bmp = os.path.join(work, "red.bmp")
        subprocess.run(["convert", "-size", "187x199", "xc:" + RED, bmp], check=True)
        with open(bmp, "rb") as f:
            savers["bmp-frame"] = (one_frame(f.read()), "one record holding a 187 x 199 BMP picture")

        savers["progressive"] = (packed("progressive", frame("prog", "187x199", RED, "-interlace", "JPEG")),
                                 "one progressive red 187 x 199 frame")
        savers["greyscale"] = (packed("grey", frame("grey", "187x199", "gray50", "-colorspace", "Gray")),
                               "one single-component grey 187 x 199 frame")
        savers["one-pixel"] = (packed("dot", frame("dot", "1x1", "white", "-type", "TrueColor")), "one white 1 x 1 frame")
        savers["larger-than-screen"] = (packed("large", frame("large", "1600x1200", RED)),
                                        "one red 1600 x 1200 frame on a 1024 x 768 screen")
        savers["bytes-after-last-record"] = (plain + bytes(noise.getrandbits(8) for _ in range(10000)),
                                             "two good records, then 10000 random bytes")

    for name, (data, what) in savers.items():
        with open(os.path.join(args.outdir, name + ".scr"), "wb") as f:
            f.write(data)
        print(f"{name}\t{what}")


if __name__ == "__main__":
    main()
