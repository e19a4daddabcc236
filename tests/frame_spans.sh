# shellcheck shell=bash
# How long each frame of a show stays on screen, read from the output of
# `x11_helper changes X Y MS` ("LETTER MS" each time the pixel turns red, green or blue).

# stays CHANGES: one "LETTER MS" line for each frame that came and went: its colour and how long
# it stayed (from the line that shows it to the next line).
stays() { awk 'NR > 1 { print letter, $2 - at } { letter = $1; at = $2 }' "$1"; }

# stays_within CHANGES WANT TOLERANCE [LETTERS]: at least three frames came and went, in the
# order of LETTERS (default RGB) from where they started, each staying WANT ms within
# TOLERANCE ms.
stays_within() {
    local order=${4:-RGB}
    stays "$1" | awk -v want="$2" -v tol="$3" -v order="$order" '
        { shown = shown $1; printf "%s stayed %d ms\n", $1, $2 > "/dev/stderr" }
        $2 < want - tol || $2 > want + tol { bad = 1 }
        END {
            if (length(shown) < 3 || bad) exit 1
            start = index(order order, substr(shown, 1, 1))
            expected = substr(order order order order order, start, length(shown))
            if (shown != expected) { print "frames in the order " shown > "/dev/stderr"; exit 1 }
        }'
}

# build_sampler OUT: the screen sampler and host window (tests/x11/x11_helper.c), built here.
build_sampler() { cc -O2 -o "$1" "$(dirname "${BASH_SOURCE[0]}")/x11/x11_helper.c" -lX11; }
