#!/usr/bin/env bash
# The native X11 player, lumenweave-x11, on its own 1920 x 1080 x 24 Xvfb, each figure beside
# the baseline it is judged against, measured in the same run:
#   1. load time per frame: the time to the first frame on screen for N frames minus that for
#      one frame, over N - 1 (the player decodes on both cores), against tjbench decoding the
#      same JPEGs to BGRX on one core (taskset -c 0), and beside it the same decode on one core
#      into a new buffer for every frame, as a loader that keeps every frame must (its first
#      write to new memory is a cost tjbench's reused buffer never pays), its pages faulted in
#      by the decoder's writes or put in place when mapped (fresh_buffer_decode.c);
#   2. the first frame on screen for 1 and 15 frames of 1920 x 1080 and for 1 and 1024 frames
#      of 320 x 240, in the player's own full-screen window;
#   3. memory against the decoded size (frames x width x height x 4): the player's RSS once the
#      first frame is on screen, its peak (VmHWM) and its RSS once every frame has been drawn,
#      and the X server's pixmap bytes for the player (xrestop); with the time the first cycle
#      took to send every frame to the server against its ticks (each frame goes on first draw);
#   4. CPU of the moving show at Speed 150, plain and stretched, against an idle show, for the
#      player and the X server, as a share of one core;
#   5. the memory budget both ways, for 15 and 1024 frames of 1920 x 1080: every frame decoded
#      (LUMENWEAVE_DECODED_BUDGET_MB=off) against every frame kept as JPEG and decoded ahead
#      (=0, as a saver past the budget plays): the first frame, the player's and the X server's
#      memory, and the CPU of the moving show. A run that would need more than a third of the
#      memory the system has free is skipped and says so;
#   6. a stop during the load of 4000 x 3000 frames: from SIGTERM, 300 ms into the load, to the
#      end of the process.
# The first frame is seen by reading a 100 x 100 square in the middle of the screen every
# 10 ms (bench/first_frame_poll.c) until it is no longer black. The frames are photo-like
# pictures (gradients and noise at three scales, JPEG quality 90, 4:2:0) made by ImageMagick
# from fixed seeds once and kept, on purpose, in $X11_BENCH_CACHE (default
# /tmp/lumenweave-x11-bench-frames, 8 MB) for the next run; everything else is removed.
#
#   bash bench/x11_player.sh [PLAYER] [SCRPACK] [TEMPLATE]
#     defaults: build/native/lumenweave-x11 build/native/scrpack build/win64/lumenweave.scr
#   X11_BENCH_STARTS (5)        starts of each saver for items 1 and 2 (medians are compared)
#   X11_BENCH_CPU_SECONDS (20)  seconds each show of item 4 is measured
#   X11_BENCH_FRAMES (60)       frames of 1920 x 1080 for item 1 (10 of 4000 x 3000 beside it)
#   X11_BENCH_ITEMS (1 2 3 4 5 6) the items to measure
#
# Needs Xvfb, xrestop, ImageMagick, tjbench (libjpeg-turbo-progs), libX11's headers and a C
# compiler. Run it on a quiet machine: it prints the load average at its start and end. The
# table is also written to out/bench/x11_player.txt.
set -u
export LC_ALL=C MAGICK_THREAD_LIMIT=1
cd "$(dirname "$0")/.." || exit 1
source scripts/x_display.sh
player=$(realpath -m "${1:-build/native/lumenweave-x11}")
scrpack=$(realpath -m "${2:-build/native/scrpack}")
template=$(realpath -m "${3:-build/win64/lumenweave.scr}")
starts=${X11_BENCH_STARTS:-5}
cpu_seconds=${X11_BENCH_CPU_SECONDS:-20}
load_n=${X11_BENCH_FRAMES:-60}
big_n=10
cache=${X11_BENCH_CACHE:-${TMPDIR:-/tmp}/lumenweave-x11-bench-frames}

die() { echo "x11_player.sh: $*" >&2; exit 1; }
[ -x "$player" ] || die "no player at $player (build the lumenweave-x11 target, or give its path)"
[ -x "$scrpack" ] || die "no scrpack at $scrpack"
[ -f "$template" ] || die "no template player at $template"
for tool in Xvfb xrestop convert tjbench taskset cc xdpyinfo; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done
((starts >= 1 && cpu_seconds >= 1 && load_n >= 2)) || die "bad X11_BENCH_* setting"

work=$(mktemp -d "${TMPDIR:-/tmp}/x11-player-bench.XXXXXX")
xvfb_pid=
show_pid=
cleanup() {
    if [ -n "$show_pid" ]; then kill "$show_pid" 2>/dev/null; wait "$show_pid" 2>/dev/null; fi
    x_display_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

poll=$work/first_frame_poll
cc -O2 -Wall -Wextra -Werror -o "$poll" bench/first_frame_poll.c -lX11 || die "cannot build first_frame_poll"
fresh=$work/fresh_buffer_decode
cc -O2 -Wall -Wextra -Werror -o "$fresh" bench/fresh_buffer_decode.c -lturbojpeg ||
    die "cannot build fresh_buffer_decode (needs libturbojpeg0-dev)"

# ---- Frames, made once ----------------------------------------------------------------------
# photo W H SEED FROM TO OUT: a gradient under blotches, texture and grain, like a photo's
# smooth sky and fine detail (about 2 bits a pixel at quality 90).
photo() {
    local w=$1 h=$2
    convert -size "${w}x$h" -seed "$3" gradient:"$4-$5" \
        \( -size "$((w / 8))x$((h / 8))" xc:gray50 +noise Random -blur 0x3 -resize "${w}x$h!" \) \
        -compose overlay -composite \
        \( -size "$((w / 2))x$((h / 2))" xc:gray50 +noise Random -blur 0x1 -resize "${w}x$h!" \) \
        -compose softlight -composite \
        \( -size "${w}x$h" xc:gray50 +noise Gaussian -blur 0x0.5 \) -compose softlight -composite \
        -strip -quality 90 -sampling-factor 2x2 "$6"
}
colours=('#d08030' '#3060c0' '#40a060' '#c04080' '#e0c050' '#305070' '#a0a0a0' '#603020')
if [ ! -f "$cache/complete-v1" ]; then
    echo "Making the frames once in $cache ..." >&2
    { rm -rf "$cache.new" && mkdir -p "$cache.new"; } || die "cannot write $cache.new"
    seed=0
    # make_set SIZE COUNT: COUNT pictures of SIZE, each with its own seed and colours.
    make_set() {
        local i w=${1%x*} h=${1#*x}
        for ((i = 1; i <= $2; i++)); do
            seed=$((seed + 1))
            photo "$w" "$h" "$seed" "${colours[seed % 8]}" "${colours[(seed * 3 + 1) % 8]}" \
                "$cache.new/$1-$i.jpg" || die "ImageMagick failed"
        done
    }
    make_set 1920x1080 4
    make_set 4000x3000 2
    make_set 800x600 4
    make_set 320x240 16
    touch "$cache.new/complete-v1"
    rm -rf "$cache" && mv "$cache.new" "$cache"
fi
# frames SIZE N: N frames of SIZE, the pictures of that size in turn.
frames() {
    local have=("$cache/$1"-*.jpg) i
    for ((i = 0; i < $2; i++)); do echo "${have[i % ${#have[@]}]}"; done
}
# saver NAME SIZE N: a saver of N frames of SIZE (credit line shown, as by default).
saver() {
    mapfile -t list < <(frames "$2" "$3")
    "$scrpack" pack -o "$work/$1.scr" --template "$template" "${list[@]}" >/dev/null ||
        die "scrpack failed for $1"
    cat "$work/$1.scr" >/dev/null  # read from the page cache from the first start on
}
saver hd-1 1920x1080 1
saver hd-15 1920x1080 15
saver hd-n 1920x1080 "$load_n"
saver big-1 4000x3000 1
saver big-n 4000x3000 "$big_n"
saver small-1 320x240 1
saver small-1024 320x240 1024
saver cpu-15 800x600 15
saver cpu-1 800x600 1
# want ITEM: the item is among those asked for.
want() { [[ " ${X11_BENCH_ITEMS:-1 2 3 4 5 6} " == *" $1 "* ]]; }
want 5 && saver hd-1024 1920x1080 1024

# ---- The X server -----------------------------------------------------------------------------
x_display_start -s 1920x1080x24 -f 60 -l "$work/xvfb.log" -- -br -noreset ||
    die "Xvfb did not start: $(cat "$work/xvfb.log")"
display=$DISPLAY xvfb_pid=$X_DISPLAY_PID

# ---- Helpers ----------------------------------------------------------------------------------
load_average() { cut -d' ' -f1-3 /proc/loadavg; }
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
mb=$((1 << 20))
# The middle of the screen: inside every frame the show centres.
square=(910 490 100 100)
# first_ms OPTIONS... SAVER: one start to the first frame on screen, in ms.
first_ms() {
    local out
    out=$("$poll" "${square[@]}" 60000 "$player" "$@" 2>"$work/player.log") ||
        die "no first frame for $* ($out; $(tail -n 3 "$work/player.log"))"
    sleep 0.2
    awk '$1 == "first_frame_ms" { print $2 }' <<<"$out"
}
# pixmap_bytes: what the X server holds in pixmaps for the player's connection.
pixmap_bytes() {
    xrestop -b -m 1 2>/dev/null | awk '
        /^[0-9]+ - / { ours = index($0, "Lumenweave ScreenSaver") > 0 }
        ours && $1 == "pixmap" && $2 == "bytes" { bytes = $4 }
        END { print bytes + 0 }'
}
# tj_ms FILE...: tjbench's mean decode time per picture on one core, to BGRX as the player.
tj_ms() {
    local f rate size sum=0
    for f in "$@"; do
        rate=$(taskset -c 0 tjbench "$f" -benchtime 2 -warmup 1 -quiet -nowrite -bgrx |
            awk '$1 == "BGRX" { print $NF }')
        [ -n "$rate" ] || die "tjbench gave nothing for $f"
        size=$(identify -format '%w*%h' "$f")
        sum=$(calc "$sum + $size / ($rate * 1000)" 4)
    done
    calc "$sum / $#" 3
}

report=$work/report.txt
exec 3>&1
# out FORMAT ARGS...: a line of the table, printed and kept for out/bench.
# shellcheck disable=SC2059
out() { printf "$@" | tee -a "$report" >&3; }

out 'lumenweave-x11 benchmarks, %s, %s cores, load average at start %s\n' \
    "$(date -u '+%F %H:%M UTC')" "$(nproc)" "$(load_average)"
out 'player %s; Xvfb %s 1920x1080x24 (-br), own full-screen window; frames in %s\n' \
    "$player" "$display" "$cache"
awk '$1 > 1 { exit 1 }' /proc/loadavg ||
    out 'WARNING: the load average is over 1: the machine is busy and these figures are not final\n'

# ---- 1. Load per frame ------------------------------------------------------------------------
if want 1; then
    out '\n1. Load time per frame: (first frame for N) - (first frame for 1), over N - 1; --no-moving --speed 150;\n'
    out '   median of %d starts each; player on 2 cores (2 decode threads). Baselines on core 0, to BGRX:\n' "$starts"
    out '   tjbench (one buffer used again); the same N frames decoded into a new buffer each, kept, its pages\n'
    out '   faulted in by the decoder'"'"'s writes (faulted) or put in place by mmap (MAP_POPULATE, as the player)\n'
    out '   %-15s %10s %10s %10s %10s %10s %10s %9s %11s %s\n' frames "tjbench/fr" "faulted/fr" "populated" \
        "player T(1)" "T(N)" "player/fr" "/tjbench" "/populated" "goal: /tjbench <= 1"
    declare -A firsts=()
    for ((r = 1; r <= starts; r++)); do
        for s in hd-1 hd-n big-1 big-n; do
            ms=$(first_ms --no-moving --speed 150 "$work/$s.scr") || exit 1
            firsts[$s]+="$ms "
        done
    done
    for row in "hd 1920x1080 $load_n" "big 4000x3000 $big_n"; do
        read -r key size n <<<"$row"
        mapfile -t pictures < <(frames "$size" "$n" | sort -u)
        tj=$(tj_ms "${pictures[@]}") || exit 1
        # As many new buffers as the player fills, twice.
        mapfile -t list < <(frames "$size" "$n")
        taskset -c 0 "$fresh" "${list[@]}" >"$work/fresh.txt" || die "fresh_buffer_decode failed"
        new=$(awk '$1 == "new_ms" { print $2 }' "$work/fresh.txt")
        populated=$(awk '$1 == "populated_ms" { print $2 }' "$work/fresh.txt")
        t1=$(median "${firsts[$key-1]}")
        tn=$(median "${firsts[$key-n]}")
        per=$(calc "($tn - $t1) / ($n - 1)" 3)
        ratio=$(calc "$per / $tj")
        out '   %-15s %7.2f ms %7.2f ms %7.2f ms %7.1f ms %7.1f ms %7.2f ms %8sx %10sx %s\n' "$n x $size" "$tj" \
            "$new" "$populated" "$t1" "$tn" "$per" "$ratio" "$(calc "$per / $populated")" \
            "$(awk -v r="$ratio" 'BEGIN { print (r <= 1 ? "met" : "NOT met") }')"
        out '   %-15s all starts: T(1) %s; T(N) %s ms\n' "" "${firsts[$key-1]% }" "${firsts[$key-n]% }"
    done
fi

# ---- 2. First frame on screen -----------------------------------------------------------------
if want 2; then
    out '\n2. First frame on screen from the start of the process: --no-moving, Speed 75 (the first tick comes\n'
    out '   67 ms after the load); median of %d starts\n' "$starts"
    out '   %-22s %10s   %s\n' saver median "all starts (ms)"
    firsts=()
    for ((r = 1; r <= starts; r++)); do
        for s in hd-1 hd-15 small-1 small-1024; do
            ms=$(first_ms --no-moving "$work/$s.scr") || exit 1
            firsts[$s]+="$ms "
        done
    done
    for row in "hd-1 1 x 1920x1080" "hd-15 15 x 1920x1080" "small-1 1 x 320x240" "small-1024 1024 x 320x240"; do
        read -r key label <<<"$row"
        out '   %-22s %7.1f ms   %s\n' "$label" "$(median "${firsts[$key]}")" "${firsts[$key]% }"
    done
fi

# ---- 3. Memory --------------------------------------------------------------------------------
if want 3; then
    out '\n3. Memory against the decoded size D (frames x W x H x 4), MB of 2^20 bytes; --no-moving --speed 150\n'
    out '   but the last two rows, --moving (the default), where the server also holds the show'"'"'s off-screen buffer.\n'
    out '   client: the player'"'"'s VmRSS when the first frame is on screen (all frames decoded, one sent to the\n'
    out '   server), its peak VmHWM, and VmRSS once every frame has been drawn; server: xrestop'"'"'s pixmap bytes\n'
    out '   for the player then, and Xvfb'"'"'s own RSS growth from before the start (its whole heap; memory it\n'
    out '   freed earlier is used again first). Goal for each of client peak, server pixmaps and their sum\n'
    out '   once every frame is drawn (client after + pixmaps): <= 1.1 D + 8 MB. cycle: from the first frame on\n'
    out '   screen until every frame is in the server (each is sent on its first draw), against its ticks.\n'
    out '   %-22s %7s %7s %7s %7s %8s %7s %7s %7s %13s %s\n' saver D "at 1st" peak after pixmaps "Xvfb +" sum "1.1D+8" \
        "cycle/ticks s" "met? client, server, sum"
    for row in "hd-1 1 1920 1080" "hd-15 15 1920 1080" "hd-n $load_n 1920 1080" "small-1024 1024 320 240" \
        "big-1 1 4000 3000" "big-n $big_n 4000 3000" "hd-15 15 1920 1080 moving" "big-1 1 4000 3000 moving"; do
        read -r key n w h moving <<<"$row"
        decoded=$((n * w * h * 4))
        xvfb_before=$(status_kb "$xvfb_pid" VmRSS)
        "$player" "--${moving:-no-moving}" --speed 150 "$work/$key.scr" 2>"$work/player.log" &
        show_pid=$!
        "$poll" "${square[@]}" 60000 >/dev/null || die "no first frame for $key: $(cat "$work/player.log")"
        t0=$(date +%s.%N)
        at_first=$(status_kb "$show_pid" VmRSS)
        # Every frame is in the server once its pixmaps hold the decoded size; a tick is 33 ms.
        deadline=$((SECONDS + n / 10 + 30))
        while (($(pixmap_bytes) < decoded)); do
            ((SECONDS < deadline)) || break
            sleep 0.05
        done
        cycle=$(calc "$(date +%s.%N) - $t0")
        (($(pixmap_bytes) >= decoded)) || cycle=timeout
        sleep 0.5
        pixmaps=$(pixmap_bytes)
        after=$(status_kb "$show_pid" VmRSS)
        peak=$(status_kb "$show_pid" VmHWM)
        xvfb_growth=$(($(status_kb "$xvfb_pid" VmRSS) - xvfb_before))
        kill "$show_pid"; wait "$show_pid"; show_pid=
        sleep 0.5
        goal=$(calc "1.1 * $decoded / $mb + 8" 1)
        sum=$(calc "$after / 1024 + $pixmaps / $mb" 1)
        verdict=$(awk -v g="$goal" -v p="$peak" -v x="$pixmaps" -v s="$sum" 'BEGIN {
            printf "%s, %s, %s", (p / 1024 <= g ? "yes" : "NO"), (x / 1048576 <= g ? "yes" : "NO"),
                (s <= g ? "yes" : "NO") }')
        out '   %-22s %7.1f %7.1f %7.1f %7.1f %8.1f %7.1f %7.1f %7.1f %13s %s\n' "$n x ${w}x$h${moving:+ $moving}" \
            "$(calc "$decoded / $mb" 1)" "$(calc "$at_first / 1024" 1)" "$(calc "$peak / 1024" 1)" \
            "$(calc "$after / 1024" 1)" "$(calc "$pixmaps / $mb" 1)" "$(calc "$xvfb_growth / 1024" 1)" "$sum" \
            "$goal" "$cycle/$(calc "($n - 1) * 0.033")" "$verdict"
    done
fi

# ---- 4. CPU -----------------------------------------------------------------------------------
if want 4; then
    out '\n4. CPU over %d s (from 3 s after the start, past the load and the first cycle), %% of one core;\n' "$cpu_seconds"
    out '   15 frames of 800x600 (4 pictures in turn), credit line shown; idle: one of those frames alone,\n'
    out '   --no-moving --speed 1 (a tick every 5 s)\n'
    out '   %-36s %9s %9s %s\n' show player Xvfb "player above idle (goal <= 1 point)"
    idle_cpu=
    for row in "cpu-1|idle: 1 frame, not moving, Speed 1|--no-moving --speed 1" \
        "cpu-15|moving, Speed 150, plain|--moving --speed 150 --no-stretch" \
        "cpu-15|moving, Speed 150, stretched|--moving --speed 150 --stretch"; do
        IFS='|' read -r key label options <<<"$row"
        # shellcheck disable=SC2086
        "$player" $options "$work/$key.scr" 2>"$work/player.log" &
        show_pid=$!
        sleep 3
        kill -0 "$show_pid" 2>/dev/null || die "the show ended early: $(cat "$work/player.log")"
        p0=$(cpu_ticks "$show_pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$(date +%s.%N)
        sleep "$cpu_seconds"
        p1=$(cpu_ticks "$show_pid"); x1=$(cpu_ticks "$xvfb_pid"); t1=$(date +%s.%N)
        kill -0 "$show_pid" 2>/dev/null || die "the show ended early: $(cat "$work/player.log")"
        kill "$show_pid"; wait "$show_pid"; show_pid=
        sleep 0.5
        player_cpu=$(calc "100 * ($p1 - $p0) / $hz / ($t1 - $t0)")
        xvfb_cpu=$(calc "100 * ($x1 - $x0) / $hz / ($t1 - $t0)")
        if [ -z "$idle_cpu" ]; then
            idle_cpu=$player_cpu
            above='(the baseline)'
        else
            above=$(awk -v p="$player_cpu" -v i="$idle_cpu" \
                'BEGIN { d = p - i; printf "%+.2f points: %s", d, (d <= 1 ? "met" : "NOT met") }')
        fi
        out '   %-36s %8.2f%% %8.2f%% %s\n' "$label" "$player_cpu" "$xvfb_cpu" "$above"
    done
    out '   (clock ticks of %s Hz: one tick over %d s is %.2f points)\n' "$hz" "$cpu_seconds" "$(calc "100 / $hz / $cpu_seconds" 3)"
fi

# ---- 5. The memory budget, both ways ----------------------------------------------------------
if want 5; then
    out '\n5. The memory budget both ways: every frame decoded (budget off) against every frame kept as JPEG and\n'
    out '   decoded ahead on the worker threads (budget passed; LUMENWEAVE_DECODED_BUDGET_MB=0); --moving --speed 150.\n'
    out '   first: first frame on screen; client: the player'"'"'s VmRSS after the first cycle and its peak VmHWM;\n'
    out '   server: xrestop'"'"'s pixmap bytes for the player and Xvfb'"'"'s RSS growth; then CPU over %d s, %% of one core.\n' "$cpu_seconds"
    out '   %-24s %9s %8s %8s %8s %8s %8s %8s %8s\n' saver D first client peak pixmaps "Xvfb +" "player" "Xvfb"
    for row in "hd-15 15 off" "hd-15 15 0" "hd-1024 1024 off" "hd-1024 1024 0"; do
        read -r key n budget <<<"$row"
        decoded=$((n * 1920 * 1080 * 4))
        label="$n x 1920x1080, $([ "$budget" = off ] && echo decoded || echo as JPEG)"
        available=$(($(awk '$1 == "MemAvailable:" { print $2 }' /proc/meminfo) * 1024))
        if [ "$budget" = off ] && ((decoded * 3 > available)); then
            out '   %-24s %7.0f M   skipped: the player and the server would hold %.1f GB of %.1f GB free\n' \
                "$label" "$(calc "$decoded / $mb" 0)" "$(calc "2 * $decoded / 2^30" 1)" "$(calc "$available / 2^30" 1)"
            continue
        fi
        xvfb_before=$(status_kb "$xvfb_pid" VmRSS)
        t0=$(date +%s%N)
        LUMENWEAVE_DECODED_BUDGET_MB=$budget "$player" --moving --speed 150 "$work/$key.scr" 2>"$work/player.log" &
        show_pid=$!
        "$poll" "${square[@]}" 120000 >/dev/null || die "no first frame for $key: $(cat "$work/player.log")"
        first=$((($(date +%s%N) - t0) / 1000000))
        # The first cycle sends every frame (decoded) or the frames around each (as JPEG).
        sleep "$(calc "$n * 0.034 + 2")"
        kill -0 "$show_pid" 2>/dev/null || die "the show ended early: $(cat "$work/player.log")"
        client=$(status_kb "$show_pid" VmRSS)
        peak=$(status_kb "$show_pid" VmHWM)
        pixmaps=$(pixmap_bytes)
        xvfb_growth=$(($(status_kb "$xvfb_pid" VmRSS) - xvfb_before))
        p0=$(cpu_ticks "$show_pid"); x0=$(cpu_ticks "$xvfb_pid"); c0=$(date +%s.%N)
        sleep "$cpu_seconds"
        p1=$(cpu_ticks "$show_pid"); x1=$(cpu_ticks "$xvfb_pid"); c1=$(date +%s.%N)
        kill "$show_pid"; wait "$show_pid"; show_pid=
        sleep 0.5
        out '   %-24s %7.0f M %6d ms %6.0f M %6.0f M %6.0f M %6.0f M %7.2f%% %7.2f%%\n' "$label" \
            "$(calc "$decoded / $mb" 0)" "$first" "$(calc "$client / 1024" 0)" "$(calc "$peak / 1024" 0)" \
            "$(calc "$pixmaps / $mb" 0)" "$(calc "$xvfb_growth / 1024" 0)" \
            "$(calc "100 * ($p1 - $p0) / $hz / ($c1 - $c0)")" "$(calc "100 * ($x1 - $x0) / $hz / ($c1 - $c0)")"
    done

fi

# ---- 6. A stop during a decode ----------------------------------------------------------------
if want 6; then
    out '\n6. SIGTERM 300 ms into the load of %d frames of 4000 x 3000 (--window): ms to the end of the process,\n' "$big_n"
    out '   %d starts (goal: at most 100 ms)\n' "$starts"
    stops=
    for ((r = 1; r <= starts; r++)); do
        "$player" --window "$work/big-n.scr" 2>"$work/player.log" &
        show_pid=$!
        sleep 0.3
        t0=$(date +%s%N)
        kill -TERM "$show_pid"
        wait "$show_pid"
        stops+="$((($(date +%s%N) - t0) / 1000000)) "
        show_pid=
    done
    out '   median %s ms, all: %s ms\n' "$(median "$stops")" "${stops% }"
fi

out '\nload average at the end: %s\n' "$(load_average)"
mkdir -p out/bench && cp "$report" out/bench/x11_player.txt
