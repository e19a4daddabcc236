#!/usr/bin/env bash
# The manual pages against the programs' own --help: every option a program's help names is
# described in its manual page, so the two cannot drift apart unseen.
#
# usage: tests/man_pages.sh BUILD_DIR   (lumenweave-x11 and scrpack built there)
set -u
cd "$(dirname "$0")/.."
source tests/tally.sh
build=${1:?usage: $0 BUILD_DIR}
for pair in lumenweave-x11:docs/man/lumenweave-x11.6 scrpack:docs/man/scrpack.1; do
    program=${pair%%:*} page=${pair#*:}
    # What man shows, so the page's markup does not matter.
    text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
    options=$("$build/$program" --help 2>&1 | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
    check "$program --help names options" [ -n "$options" ]
    for option in $options; do
        check "$page describes $option, which $program --help names" \
            grep -qF -- "$option" <<<"$text"
    done
done
tally
