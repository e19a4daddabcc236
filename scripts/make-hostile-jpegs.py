#!/usr/bin/env python3
"""Makes broken JPEGs, each as a one-frame saver, to play through the player's own decoder.

Usage: make-hostile-jpegs.py --scrpack SCRPACK --template PLAYER [--only NAME]... OUTDIR

Starts from the project's own samples (scripts/make-jpeg-samples.sh, and a baseline with a
restart marker after every block that cjpeg makes from one of them) and breaks them in the
same way on every run (one seeded random sequence). Each kind of break has names of its own:

  cut          the file cut at every segment boundary and in the middle of each scan's data
  length       a segment's length field 0, 2, one short, one long or 65535
  dqt          quantisation tables of zeros, of 255s, 16-bit, of bad precision or number,
               missing, empty, a thousand in one segment
  dht          Huffman tables with no codes, too many codes, impossible lengths, symbols out
               of range, bad class or number, missing, 257 symbols
  sof          frame header fields: precision, component count, sampling, table numbers
  sos          scan header fields: component count and numbers, table numbers, spectral
               selection in a baseline file
  progressive  bad Ss, Se, Ah, Al in a progressive file's scans; scans reordered or missing
  restart      restart markers missing, renumbered, where no interval is set, in the headers;
               intervals of 0, 2, 65535
  many-scans   a scan repeated up to 10000 times, thousands of empty scans or Huffman tables
  frame-again  a second frame header with other sizes, components or coding
  flip         one to four bytes of the headers changed at random

scrpack packs what it accepts; what it refuses is written here as scrpack would write it, so
that the player's decoder sees it all the same. Prints one line per saver, tab-separated:
NAME, KIND, "packed" or "written", what it holds.
"""
import argparse
import os
import random
import struct
import subprocess
import sys
import tempfile

from saver_format import TEMPLATE_SIZE, saver
SEED = 20240917
HERE = os.path.dirname(os.path.abspath(__file__))


# ---- A JPEG as a list of parts: ("soi",), ("eoi",), ("seg", marker, payload), ("ecs", data).

def parse(data):
    parts = [("soi",)]
    at = 2
    while at < len(data):
        if data[at] != 0xFF:
            sys.exit(f"make-hostile-jpegs: a sample has no marker at {at}")
        marker = data[at + 1]
        if marker == 0xD9:
            parts.append(("eoi",))
            break
        length = data[at + 2] << 8 | data[at + 3]
        parts.append(("seg", marker, bytes(data[at + 4:at + 2 + length])))
        at += 2 + length
        if marker == 0xDA:  # entropy-coded data up to the next marker that is not RSTn
            end = at
            while not (data[end] == 0xFF and data[end + 1] != 0 and not 0xD0 <= data[end + 1] <= 0xD7):
                end += 1
            parts.append(("ecs", bytes(data[at:end])))
            at = end
    return parts


def raw(part, length=None):
    if part[0] == "soi":
        return b"\xff\xd8"
    if part[0] == "eoi":
        return b"\xff\xd9"
    if part[0] == "ecs":
        return part[1]
    size = len(part[2]) + 2 if length is None else length
    return bytes((0xFF, part[1])) + struct.pack(">H", size & 0xFFFF) + part[2]


def join(parts):
    return b"".join(raw(p) for p in parts)


def seg(marker, payload):
    return ("seg", marker, bytes(payload))


def indexes(parts, marker):
    return [i for i, p in enumerate(parts) if p[0] == "seg" and p[1] == marker]


def replaced(parts, i, part):
    return parts[:i] + [part] + parts[i + 1:]


def with_payload(parts, i, change):
    """The parts with segment i's payload changed by `change` (a function of a bytearray)."""
    payload = bytearray(parts[i][2])
    change(payload)
    return replaced(parts, i, seg(parts[i][1], payload))


def sof_index(parts):
    return next(i for i, p in enumerate(parts) if p[0] == "seg" and p[1] in (0xC0, 0xC1, 0xC2))


# ---- The kinds of break. Each yields (detail, JPEG bytes) for one sample.

def label(part):
    return {"soi": "soi", "eoi": "eoi", "ecs": "scan-data"}.get(part[0]) or f"{part[1]:02x}"


def cuts(parts):
    """Named by the part they cut at or in (its place in the file and what it is)."""
    data = join(parts)
    at = 0
    for i, part in enumerate(parts):
        if at > 0:
            yield f"before-{i}-{label(part)}", data[:at]
        if part[0] == "ecs" and len(part[1]) > 1:
            yield f"in-{i}-scan-data", data[:at + len(part[1]) // 2]
        at += len(raw(part))


def lengths(parts, markers=None):
    """Every segment's length, or only the first and last segment of each of `markers`."""
    chosen = range(len(parts))
    if markers is not None:
        chosen = {ends for m in markers for ends in (indexes(parts, m)[:1] + indexes(parts, m)[-1:])}
    for i, part in enumerate(parts):
        if part[0] != "seg" or i not in chosen:
            continue
        natural = len(part[2]) + 2
        for value in (0, 2, natural - 1, natural + 1, 0xFFFF):
            if value == natural or (value == 2 and natural == 2):
                continue
            data = join(parts[:i]) + raw(part, value) + join(parts[i + 1:])
            yield f"{i}-{part[1]:02x}-to-{value}", data


def quantisation_tables(parts):
    first = indexes(parts, 0xDB)[0]
    yield "all-zero", join(with_payload(parts, first, lambda p: p.__setitem__(slice(1, 65), bytes(64))))
    yield "all-255", join(with_payload(parts, first, lambda p: p.__setitem__(slice(1, 65), b"\xff" * 64)))
    yield "16-bit-65535", join(replaced(parts, first, seg(0xDB, b"\x10" + b"\xff" * 128)))
    yield "16-bit-zero", join(replaced(parts, first, seg(0xDB, b"\x10" + bytes(128))))
    for pq_tq, name in ((0x20, "precision-2"), (0xF0, "precision-15"), (0x04, "number-4"), (0x0F, "number-15")):
        yield name, join(with_payload(parts, first, lambda p, v=pq_tq: p.__setitem__(0, v)))
    yield "none", join([p for p in parts if not (p[0] == "seg" and p[1] == 0xDB)])
    yield "empty-segment", join(replaced(parts, first, seg(0xDB, b"")))
    yield "cut-inside-table", join(replaced(parts, first, seg(0xDB, parts[first][2][:30])))
    yield "a-thousand-in-one", join(replaced(parts, first, seg(0xDB, parts[first][2][:65] * 1000)))


def huffman_tables(parts):
    first = indexes(parts, 0xC4)[0]  # a DC table in these samples
    tc_th = parts[first][2][0]

    def table(counts, symbols, head=tc_th):
        return seg(0xC4, bytes([head]) + bytes(counts) + bytes(symbols))

    yield "no-codes", join(replaced(parts, first, table([0] * 16, [])))
    yield "counts-255", join(replaced(parts, first, table([255] * 16, range(12))))
    yield "three-codes-of-one-bit", join(replaced(parts, first, table([3] + [0] * 15, [0, 1, 2])))
    yield "dc-symbols-out-of-range", join(replaced(parts, first, table([0, 4] + [0] * 14, [16, 200, 255, 17])))
    yield "257-symbols", join(replaced(parts, first, table([0] * 8 + [2] + [0] * 6 + [255], list(range(256)) + [0])))
    yield "all-codes-of-16-bits", join(replaced(parts, first, table([0] * 15 + [255], range(255))))
    for head, name in ((0x20, "class-2"), (0x04, "number-4"), (0xF7, "class-15-number-7")):
        yield name, join(with_payload(parts, first, lambda p, v=head: p.__setitem__(0, v)))
    yield "none", join([p for p in parts if not (p[0] == "seg" and p[1] == 0xC4)])
    yield "empty-segment", join(replaced(parts, first, seg(0xC4, b"")))
    yield "cut-inside-counts", join(replaced(parts, first, seg(0xC4, parts[first][2][:9])))


def frame_headers(parts):
    at = sof_index(parts)
    payload = parts[at][2]  # P, Y, X, Nf, then Nf x (C, H/V, Tq)

    def field(offset, value, name):
        return name, join(with_payload(parts, at, lambda p: p.__setitem__(offset, value)))

    for bits in (0, 12, 16):
        yield field(0, bits, f"precision-{bits}")
    for count in (0, 2, 4, 255):
        yield field(5, count, f"count-{count}-components")
        body = payload[:5] + bytes([count]) + (payload[6:9] * count)[:3 * count]
        yield f"count-{count}-components-whole", join(replaced(parts, at, seg(parts[at][1], body)))
    for sampling in (0x00, 0x55, 0x44, 0x41, 0x14):
        def sampled(p, s=sampling):
            for c in range(p[5]):
                p[6 + 3 * c + 1] = s
        yield f"sampling-{sampling:02x}", join(with_payload(parts, at, sampled))
    if payload[5] > 1:
        yield field(9, payload[6], "same-component-twice")
    yield field(8, 3, "undefined-table-3")
    yield field(8, 200, "table-200")
    yield "one-by-one", join(with_payload(parts, at, lambda p: p.__setitem__(slice(1, 5), b"\x00\x01\x00\x01")))
    yield "32767-by-1", join(with_payload(parts, at, lambda p: p.__setitem__(slice(1, 5), b"\x00\x01\x7f\xff")))


def scan_headers(parts):
    at = indexes(parts, 0xDA)[0]
    payload = parts[at][2]  # Ns, Ns x (C, Td/Ta), Ss, Se, Ah/Al

    def field(offset, value, name):
        return name, join(with_payload(parts, at, lambda p: p.__setitem__(offset, value)))

    yield field(0, 0, "count-0")
    yield field(0, 4, "count-4")
    yield field(1, 9, "component-not-in-frame")
    if payload[0] > 1:
        yield field(3, payload[1], "same-component-twice")
    yield field(2, 0x77, "tables-7")
    yield field(2, 0x33, "undefined-tables-3")
    end = 1 + 2 * payload[0]
    yield "spectral-selection-in-baseline", join(with_payload(
        parts, at, lambda p: p.__setitem__(slice(end, end + 3), b"\x01\x05\x11")))
    sof = sof_index(parts)
    yield "scan-before-frame-header", join(parts[:sof] + parts[at:at + 2] + parts[sof:at] + parts[at + 2:])
    yield "no-scan", join(parts[:at] + parts[at + 2:])


def progressions(parts):
    scans = indexes(parts, 0xDA)
    firsts = {"first-scan": scans[0], "an-ac-scan": next(i for i in scans if parts[i][2][-3] > 0),
              "last-scan": scans[-1]}
    bad = {"ss-above-se": (5, 2, 0), "se-64": (1, 64, 0), "ss-se-255": (255, 255, 0),
           "dc-with-ac": (0, 5, 0), "al-14": (1, 5, 0x0E), "ah-above-al": (1, 5, 0x32),
           "ah-al-15": (0, 63, 0xFF)}
    for where, i in firsts.items():
        for name, (ss, se, ahal) in bad.items():
            def set_progression(p, v=(ss, se, ahal)):
                p[-3:] = bytes(v)
            yield f"{where}-{name}", join(with_payload(parts, i, set_progression))
    sof = sof_index(parts)
    head = parts[:scans[0]]
    runs = [parts[s:(scans[k + 1] if k + 1 < len(scans) else len(parts) - 1)] for k, s in enumerate(scans)]
    yield "scans-reversed", join(head + [p for run in reversed(runs) for p in run] + [("eoi",)])
    yield "first-scan-missing", join(head + [p for run in runs[1:] for p in run] + [("eoi",)])
    yield "refinements-only", join(head + [p for run in runs if run[0][2][-1] >> 4 for p in run] + [("eoi",)])
    if parts[sof][2][5] > 1:
        ac = firsts["an-ac-scan"]
        components = bytes(b for c in range(3) for b in (parts[sof][2][6 + 3 * c], 0x11))
        yield "ac-scan-of-three-components", join(with_payload(
            parts, ac, lambda p: p.__setitem__(slice(0, len(p) - 3), bytes([3]) + components)))


def restarts(parts, plain):
    dri = indexes(parts, 0xDD)[0]
    for value in (0, 2, 0xFFFF):
        yield f"interval-{value}", join(replaced(parts, dri, seg(0xDD, struct.pack(">H", value))))
    ecs = next(i for i, p in enumerate(parts) if p[0] == "ecs")
    data = parts[ecs][1]

    def renumbered(rule):
        out = bytearray(data)
        n = 0
        for k in range(len(out) - 1):
            if out[k] == 0xFF and 0xD0 <= out[k + 1] <= 0xD7:
                out[k + 1] = 0xD0 + rule(n) % 8
                n += 1
        return bytes(out)

    def without_markers():
        out, k = bytearray(), 0
        while k < len(data):
            if data[k] == 0xFF and k + 1 < len(data) and 0xD0 <= data[k + 1] <= 0xD7:
                k += 2
                continue
            out.append(data[k])
            k += 1
        return bytes(out)

    yield "markers-removed", join(replaced(parts, ecs, ("ecs", without_markers())))
    yield "all-rst0", join(replaced(parts, ecs, ("ecs", renumbered(lambda n: 0))))
    yield "numbered-backwards", join(replaced(parts, ecs, ("ecs", renumbered(lambda n: 7 - n))))
    yield "numbered-from-3", join(replaced(parts, ecs, ("ecs", renumbered(lambda n: n + 3))))
    yield "interval-removed", join(parts[:dri] + parts[dri + 1:])
    # In a file that sets no interval: markers every 16 bytes of its data, or none at all.
    plain_ecs = next(i for i, p in enumerate(plain) if p[0] == "ecs")
    pdata = plain[plain_ecs][1]
    sprinkled = b"".join(pdata[k:k + 16] + bytes((0xFF, 0xD0 + (k // 16) % 8)) for k in range(0, len(pdata), 16))
    yield "markers-without-interval", join(replaced(plain, plain_ecs, ("ecs", sprinkled)))
    sos = indexes(plain, 0xDA)[0]
    yield "interval-without-markers", join(plain[:sos] + [seg(0xDD, b"\x00\x01")] + plain[sos:])
    yield "marker-after-soi", join(plain[:1]) + b"\xff\xd0" + join(plain[1:])
    yield "marker-among-headers", join(plain[:sos]) + b"\xff\xd3" + join(plain[sos:])
    yield "marker-before-eoi", join(plain[:-1]) + b"\xff\xd5" + join(plain[-1:])


def many_scans(progressive, baseline):
    scans = indexes(progressive, 0xDA)
    last = progressive[scans[-1]:scans[-1] + 2]
    for times in (100, 1000, 10000):
        yield f"last-scan-{times}-times", join(progressive[:-1] + last * times + [("eoi",)])
    first = progressive[scans[0]:scans[0] + 2]
    yield "first-scan-1000-times", join(progressive[:scans[0]] + first * 1000 + progressive[scans[0]:])
    yield "5000-empty-scans", join(progressive[:-1] + [progressive[scans[-1]]] * 5000 + [("eoi",)])
    sos = indexes(baseline, 0xDA)[0]
    yield "baseline-scan-100-times", join(baseline[:-1] + baseline[sos:sos + 2] * 99 + [("eoi",)])
    dht = indexes(baseline, 0xC4)[0]
    yield "10000-huffman-tables", join(baseline[:dht] + [baseline[dht]] * 10000 + baseline[dht:])


def frames_again(parts, progressive):
    at = sof_index(parts)

    def header(p, width, height, marker=None, components=None):
        body = bytearray(p[sof_index(p)][2])
        body[1:5] = struct.pack(">HH", height, width)
        if components is not None:
            body = body[:5] + bytes([components]) + (body[6:9] * components)[:3 * components]
        return seg(marker or p[sof_index(p)][1], body)

    for width, height in ((4000, 4000), (1, 1), (65535, 65535), (640, 480)):
        yield f"then-{width}x{height}", join(parts[:at + 1] + [header(parts, width, height)] + parts[at + 1:])
    yield "then-one-component", join(parts[:at + 1] + [header(parts, 64, 48, components=1)] + parts[at + 1:])
    yield "then-progressive", join(parts[:at + 1] + [header(parts, 64, 48, marker=0xC2)] + parts[at + 1:])
    yield "first-extended-then-baseline", join(parts[:at] + [header(parts, 32, 32, marker=0xC1)] + parts[at:])
    yield "before-eoi", join(parts[:-1] + [header(parts, 2000, 2000)] + parts[-1:])
    scans = indexes(progressive, 0xDA)
    yield "between-progressive-scans", join(progressive[:scans[1]] + [header(progressive, 130, 94)] +
                                           progressive[scans[1]:])


def flips(samples, rng, count):
    """`count` copies of the samples in turn, each with 1 to 4 bytes of its marker segments
    (lengths and contents, not the markers) changed. Yields the sample, a number and where."""
    names = sorted(samples)
    for n in range(count):
        name = names[n % len(names)]
        parts = samples[name]
        spans, at = [], 0  # where each segment's bytes after its marker lie
        for part in parts:
            if part[0] == "seg":
                spans.append((at + 2, at + len(raw(part))))
            at += len(raw(part))
        data = bytearray(join(parts))
        changed = []
        for _ in range(rng.randint(1, 4)):
            lo, hi = rng.choice(spans)
            k = rng.randrange(lo, hi)
            data[k] ^= rng.randrange(1, 256)
            changed.append(k)
        yield name, f"{n:03d}", "bytes " + " ".join(map(str, sorted(changed))), bytes(data)


# ---- Savers

def one_frame_saver(template, jpeg):
    return bytes(saver(template, jpeg))


def make_samples(work):
    samples_dir = os.path.join(work, "samples")
    subprocess.run(["bash", os.path.join(HERE, "make-jpeg-samples.sh"), samples_dir], check=True,
                   stdout=subprocess.DEVNULL)
    restart = os.path.join(samples_dir, "restart-colour.jpg")
    subprocess.run(["cjpeg", "-restart", "1B", "-quality", "90", "-outfile", restart,
                    os.path.join(samples_dir, "baseline-colour.pnm")], check=True)
    samples = {}
    for name in ("baseline-colour", "progressive-colour", "baseline-grey", "progressive-grey", "restart-colour"):
        with open(os.path.join(samples_dir, name + ".jpg"), "rb") as f:
            samples[name] = parse(f.read())
    return samples


def cases(samples):
    """(name, kind, JPEG bytes, a note) for every case, in a fixed order."""
    rng = random.Random(SEED)
    base, prog = samples["baseline-colour"], samples["progressive-colour"]
    for sample, parts in samples.items():
        for detail, data in cuts(parts):
            yield f"cut-{sample}-{detail}", "cut", data, ""
    # Every segment of the baseline; the rest adds the restart interval and the scans.
    for sample, markers in (("baseline-colour", None), ("restart-colour", (0xDD, 0xDA)),
                            ("progressive-colour", (0xDB, 0xC2, 0xC4, 0xDA))):
        for detail, data in lengths(samples[sample], markers):
            yield f"length-{sample}-{detail}", "length", data, ""
    for sample in ("baseline-colour", "progressive-grey"):
        for detail, data in quantisation_tables(samples[sample]):
            yield f"dqt-{sample}-{detail}", "dqt", data, ""
        for detail, data in huffman_tables(samples[sample]):
            yield f"dht-{sample}-{detail}", "dht", data, ""
    for sample in ("baseline-colour", "progressive-colour"):
        for detail, data in frame_headers(samples[sample]):
            yield f"sof-{sample}-{detail}", "sof", data, ""
    for detail, data in scan_headers(base):
        yield f"sos-baseline-colour-{detail}", "sos", data, ""
    for sample in ("progressive-colour", "progressive-grey"):
        for detail, data in progressions(samples[sample]):
            yield f"progressive-{sample}-{detail}", "progressive", data, ""
    for detail, data in restarts(samples["restart-colour"], base):
        yield f"restart-{detail}", "restart", data, ""
    for detail, data in many_scans(prog, base):
        yield f"many-scans-{detail}", "many-scans", data, ""
    for detail, data in frames_again(base, prog):
        yield f"frame-again-{detail}", "frame-again", data, ""
    for sample, detail, where, data in flips(samples, rng, 60):
        yield f"flip-{sample}-{detail}", "flip", data, where


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scrpack", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--only", action="append", metavar="NAME", help="make only this saver (repeatable)")
    parser.add_argument("outdir")
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    with open(args.template, "rb") as f:
        template = f.read()
    if len(template) != TEMPLATE_SIZE:
        sys.exit(f"make-hostile-jpegs: {args.template} is not a {TEMPLATE_SIZE}-byte template")

    wanted = set(args.only) if args.only is not None else None
    with tempfile.TemporaryDirectory() as work:
        made = set()
        for name, kind, data, note in cases(make_samples(work)):
            if name in made:
                sys.exit(f"make-hostile-jpegs: two cases named {name}")
            made.add(name)
            if wanted is not None and name not in wanted:
                continue
            jpeg = os.path.join(work, "frame.jpg")
            with open(jpeg, "wb") as f:
                f.write(data)
            out = os.path.join(args.outdir, name + ".scr")
            packed = subprocess.run([args.scrpack, "pack", "-o", out, "--template", args.template, jpeg],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            how, notes = "packed", [f"{len(data)} bytes"] + ([note] if note else [])
            if packed.returncode != 0:  # the saver as scrpack would write it, unchecked
                with open(out, "wb") as f:
                    f.write(one_frame_saver(template, data))
                refusal = packed.stderr.strip().splitlines()
                how = "written"
                reason = refusal[-1].replace(f"scrpack: {jpeg}: ", "") if refusal else "refused"
                notes.append("scrpack: " + reason)
            print(f"{name}\t{kind}\t{how}\t{'; '.join(notes)}")
        if wanted is not None and wanted - made:
            sys.exit(f"make-hostile-jpegs: no such case: {' '.join(sorted(wanted - made))}")


if __name__ == "__main__":
    main()
