"""The saver format for the Python generators of test savers: the player template, the
10-byte payload header and the records (a 32-bit FrameSize, then the bytes), little-endian.
The template size is read from payload/payload_format.h, its one home."""
import pathlib
import re
import struct
import zlib

_FORMAT_HEADER = pathlib.Path(__file__).resolve().parent.parent / "payload" / "payload_format.h"
TEMPLATE_SIZE = int(re.search(r"kTemplateSize = (\d+);", _FORMAT_HEADER.read_text()).group(1))


def header(frame_count, hold_ticks=0, hide_credit=0):
    return struct.pack("<iih", frame_count, hold_ticks, hide_credit)


def record(data, frame_size=None):
    """A frame record: FrameSize (the data's length unless given), then the data."""
    return struct.pack("<i", len(data) if frame_size is None else frame_size) + data


def saver(template, *records, frame_count=None, hold_ticks=0, hide_credit=0):
    """The template, a header counting the records (or frame_count) and the records' data."""
    count = len(records) if frame_count is None else frame_count
    return (bytearray(template) + header(count, hold_ticks, hide_credit) +
            b"".join(record(data) for data in records))


def durations(ticks, count=None):
    """The frame durations record: "LWFD", version 1, the count (len(ticks) unless given), the
    ticks, and the CRC-32 of all that."""
    body = b"LWFD" + struct.pack("<Hi", 1, len(ticks) if count is None else count)
    body += b"".join(struct.pack("<H", t) for t in ticks)
    return body + struct.pack("<I", zlib.crc32(body))


PLACEMENTS = {"viewer": 0, "whole": 1, "fill": 2}
MOTIONS = {"viewer": 0, "still": 1, "pan-zoom": 2}
ORDERS = {"viewer": 0, "forward": 1, "shuffle": 2}


def show(placement="viewer", motion="viewer", order="viewer", fade_ticks=0):
    """The author's show record, which follows the durations record: "LWSH", version 1, the
    length of the choices (6), placement, motion, order, cut (0) or fade (1), the fade's ticks,
    and the CRC-32 of all that."""
    body = b"LWSH" + struct.pack("<HH", 1, 6)
    body += struct.pack("<BBBBH", PLACEMENTS[placement], MOTIONS[motion], ORDERS[order],
                        1 if fade_ticks else 0, fade_ticks)
    return body + struct.pack("<I", zlib.crc32(body))


def show_saver(template, frames, ticks, **choices):
    """A saver of JPEG `frames` with durations `ticks` (one per frame) and the show `choices`
    (as show() takes them)."""
    return saver(template, *frames) + durations(ticks) + show(**choices)
