#!/usr/bin/env bash
# Broken JPEGs through the player's own decoder under Wine: one-frame savers made by
# scripts/make-hostile-jpegs.py, played as the full-screen show. Each must end in the
# corrupt-file message or a show within 10 s of its start, and then end cleanly (lib.sh's
# run_hostile_saver: status 0 after OK or a click, no crash window, no process left, nothing
# written). Prints the table and the count of message boxes, shows and failures.
#
#   hostile_jpegs.sh          one saver of each kind of break (the test command's sample)
#   hostile_jpegs.sh --all    every saver the generator makes (bench/hostile_jpegs.sh)
set -u
export WINEPREFIX=${WINEPREFIX:-/tmp/wine-hostile-jpegs${E2E_DISPLAY:+-$E2E_DISPLAY}}
source "$(dirname "$0")/lib.sh"

# One of each kind, chosen to differ from one another: a cut inside a progressive scan's
# data, a Huffman table's length of 65535, 16-bit quantisation values of 65535, an impossible
# Huffman code, an MCU too large, a scan of a component the frame lacks, a progressive scan
# with Ss above Se, restart markers numbered backwards, a scan repeated 10000 times, a second
# frame header of 65535 x 65535, and headers changed at random.
SAMPLE=(
    cut-progressive-colour-in-14-scan-data
    length-baseline-colour-5-c4-to-65535
    dqt-baseline-colour-16-bit-65535
    dht-progressive-grey-three-codes-of-one-bit
    sof-baseline-colour-sampling-44
    sos-baseline-colour-component-not-in-frame
    progressive-progressive-colour-an-ac-scan-ss-above-se
    restart-numbered-backwards
    many-scans-last-scan-10000-times
    frame-again-then-65535x65535
    flip-baseline-colour-000
)

e2e_begin

# The options a new user has: whatever a broken frame shows, it is not judged by its pixels.
reg_delete_options

made=$E2E_WORK/made
only=()
[ "${1:-}" = --all ] || for name in "${SAMPLE[@]}"; do only+=(--only "$name"); done
python3 "$E2E_ROOT/scripts/make-hostile-jpegs.py" --scrpack "$SCRPACK" --template "$PLAYER" \
    "${only[@]}" "$made" >"$E2E_WORK/made.txt" ||
    { fail "the hostile JPEGs are made"; e2e_end; exit 1; }

# Each saver counts once: as a failure when any of its checks failed, else by what it showed.
errors=0 shows=0 failures=0
started=$SECONDS
while IFS=$'\t' read -r name kind how what; do
    # A folder of its own, so that the listing shows what this run left there.
    mkdir -p "$made/$name"
    mv "$made/$name.scr" "$made/$name/"
    failed_before=$FAILED
    run_hostile_saver "$name" "error|show:any" "$made/$name/$name.scr"
    case $CASE_OBSERVED in
        show*) check "$name: the show within 10 s of the start (${CASE_SECONDS} s)" [ "$CASE_SECONDS" -le 10 ] ;;
    esac
    if [ "$FAILED" -gt "$failed_before" ]; then
        failures=$((failures + 1))
        log "  ($kind, $how: $what)"
    elif [ "${CASE_OBSERVED%% *}" = error ]; then
        errors=$((errors + 1))
    else
        shows=$((shows + 1))
    fi
done <"$E2E_WORK/made.txt"

print_hostile_table >&2
log "hostile JPEGs: $((errors + shows + failures)) played in $((SECONDS - started)) s: $errors error box, $shows show, $failures failed"
e2e_end
