#!/usr/bin/env bash
# Endurance run of the show on changing monitors: one full-screen show under Wine while the
# monitors change CHANGES times in a row (default 300): turned off and on, moved from left to
# right, the primary's resolution changed, three made one and back, in turn. It is the test
# command's tests/e2e/monitor_changes.sh with more changes: the same checks after each change
# (every monitor but the primary black, the frame centred on the primary, no window beyond the
# show's and the covers), the player's memory, X resources, handles, GDI objects and windows
# sampled after each, and at the end those figures within the margins of where they were once
# the first change was undone. Fails when any of that does not hold.
# Writes out/bench/monitor_changes.csv (one line a change) and out/bench/monitor_changes.txt
# (the summary, also printed).
# Usage: bench/monitor_endurance.sh [CHANGES]   (not part of the test run: about 2 s a change)
set -u
cd "$(dirname "$0")/.."
exec bash tests/e2e/monitor_changes.sh "${1:-300}" out/bench
