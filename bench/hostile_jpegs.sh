#!/usr/bin/env bash
# Every broken JPEG that scripts/make-hostile-jpegs.py makes (about 430: cuts, lengths,
# tables, frame and scan headers, progressions, restart markers, many scans, repeated frame
# headers, random changes), each as a one-frame saver played through the player's own decoder
# under Wine: tests/e2e/hostile_jpegs.sh with all of them instead of its sample. Each must end
# in the corrupt-file message or a show within 10 s, then end cleanly. Prints the table and
# the counts (error box, show, failed) to stderr; takes about 40 minutes.
# Usage: bench/hostile_jpegs.sh   (not part of the test run)
set -u
cd "$(dirname "$0")/.."
exec bash tests/e2e/hostile_jpegs.sh --all
