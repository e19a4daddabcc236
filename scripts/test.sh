#!/usr/bin/env bash
# Sets up and runs every test: the core's unit tests natively (also under ASan and UBSan),
# the players' build checks (and two builds of each giving the same bytes), the native X11
# player under Xvfb, the authoring page in headless Chromium and Firefox ESR, the Win32 back
# end's tests and the end-to-end suite under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
set -e
bash scripts/build.sh
cmake --preset native-sanitize >/dev/null
cmake --build --preset native-sanitize -j"$(nproc)"
set +e

failures=0
run() {  # run NAME COMMAND...
    echo "==> $1"
    shift
    if "$@"; then echo "<== ok"; else echo "<== FAILED"; failures=$((failures + 1)); fi
}

run "the sources' layout (.clang-format)" bash -c \
    'git ls-files "*.cpp" "*.h" "*.c" | xargs clang-format --dry-run --Werror'
run "layers in the sources and the objects" python3 tests/layers/check_layers.py . \
    build/native/CMakeFiles/lumenweave_core.dir build/win64/CMakeFiles/lumenweave_player.dir \
    build/web/CMakeFiles/lumenweave_studio.dir build/native/CMakeFiles/lumenweave-x11.dir
run "unit tests" ctest --preset native
run "unit tests under ASan and UBSan" ctest --preset native-sanitize
run "the X11 player under Xvfb" bash tests/x11/x11_show.sh build/native/lumenweave-x11 \
    build/native/scrpack build/win64/lumenweave.scr
run "the X11 player run by the xscreensaver daemon" bash tests/x11/xscreensaver_daemon.sh \
    build/native/lumenweave-x11 build/native/scrpack build/win64/lumenweave.scr
run "the X11 player's Debian package (scripts/check-deb.sh installs it)" \
    bash tests/x11/deb_package.sh build/native
run "the manual pages describe every option of --help" bash tests/man_pages.sh build/native
run "the players: two builds in two folders, the same bytes" bash tests/repeatable_players.sh
run "scrpack pack with pictures, photos, animations and clips" \
    bash -c 'cd tools/scrpack/tests && node --test inputs.test.mjs'
run "the authoring page in Chromium" bash -c 'cd studio/tests && node --test $(ls *.test.mjs | grep -v "^firefox")'
run "the authoring page in Firefox" bash -c 'cd studio/tests && node --test firefox*.test.mjs'
for suite in tests/e2e/*.sh; do
    [ "$(basename "$suite")" = lib.sh ] && continue
    run "end to end: $(basename "$suite" .sh)" bash "$suite"
done

if [ "$failures" -eq 0 ]; then echo "all test suites passed"; else echo "$failures test suite(s) failed"; fi
[ "$failures" -eq 0 ]
