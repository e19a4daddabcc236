#!/usr/bin/env python3
"""Writes a zip of the files in a folder that is byte for byte the same whenever the same
files go in: entries in name order under one top folder, each dated SOURCE_DATE_EPOCH (UTC),
mode 755 for a file its owner may run and 644 for the rest, and no extra fields.

    write-repeatable-zip.py FOLDER TOP OUT.zip
"""
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit(f"usage: {sys.argv[0]} FOLDER TOP OUT.zip")
    folder, top, out = sys.argv[1:]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch or not epoch.isdigit():
        sys.exit("write-repeatable-zip.py: SOURCE_DATE_EPOCH must be the seconds of the commit's time")
    # A zip date has no time zone and starts in 1980.
    date = max(time.gmtime(int(epoch))[:6], (1980, 1, 1, 0, 0, 0))
    names = sorted(os.listdir(folder))
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in names:
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                sys.exit(f"write-repeatable-zip.py: {path} is not a file")
            entry = zipfile.ZipInfo(f"{top}/{name}", date_time=date)
            entry.create_system = 3  # Unix, so that the mode below is read
            mode = 0o755 if os.stat(path).st_mode & 0o100 else 0o644
            entry.external_attr = (0o100000 | mode) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    os.replace(partial, out)


if __name__ == "__main__":
    main()
