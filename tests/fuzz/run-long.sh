#!/usr/bin/env bash
# run-long.sh [SECONDS] [EXECUTIONS] [TARGET...]: builds the fuzz targets (native-sanitize
# preset: clang, ASan, UBSan) and runs each in turn, one process, until it has done EXECUTIONS
# inputs (default 10,000,000) or run SECONDS (default 3600), over its seeds, its past findings
# (tests/fuzz/regressions/TARGET) and the corpus that earlier runs grew. Then prints for each:
# executions, coverage (libFuzzer's cov: and ft: at the end) and findings. A finding is saved
# as build/native-sanitize/tests/fuzz/TARGET-crash-* (or leak-, timeout-, oom-), its log beside
# it as TARGET-long.log; the exit status is non-zero then.
#
# Targets: payload_fuzzer (the player's loader and layout over the fake platform),
# jpeg_header_fuzzer (the frame-header check against libjpeg-turbo's header reader),
# saver_listing_fuzzer (scrpack's saver listing, as the page opens files).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-3600}
runs=${2:-10000000}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(payload_fuzzer jpeg_header_fuzzer saver_listing_fuzzer)

cmake --preset native-sanitize >/dev/null
cmake --build --preset native-sanitize -j2 --target "${targets[@]}"
dir=build/native-sanitize/tests/fuzz

inputs_of() {  # inputs_of TARGET: its corpus (written), then what it only reads
    case $1 in
        payload_fuzzer) echo "$dir/corpus $dir/seeds" ;;
        jpeg_header_fuzzer) echo "$dir/$1-corpus $dir/jpeg-seeds" ;;
        saver_listing_fuzzer) echo "$dir/$1-corpus $dir/saver-seeds $dir/seeds" ;;
        *) echo "run-long.sh: no such target: $1" >&2; return 1 ;;
    esac
    if [ -n "$(ls -A "tests/fuzz/regressions/$1" 2>/dev/null)" ]; then
        echo "tests/fuzz/regressions/$1"
    fi
}
max_len_of() {
    case $1 in
        payload_fuzzer) echo 8192 ;;
        jpeg_header_fuzzer) echo 16384 ;;
        saver_listing_fuzzer) echo 65536 ;;
    esac
}

summary=()
failed=0
for target in "${targets[@]}"; do
    read -r -a inputs <<<"$(inputs_of "$target" | tr '\n' ' ')"
    mkdir -p "${inputs[0]}"
    log=$dir/$target-long.log
    start=$(date +%s)
    command=("$dir/$target" -runs="$runs" -max_total_time="$seconds" -timeout=10
        -rss_limit_mb=2048 -max_len="$(max_len_of "$target")" -print_final_stats=1
        -artifact_prefix="$dir/$target-" "${inputs[@]}")
    echo "==> ${command[*]}"
    status=0
    "${command[@]}" >"$log" 2>&1 || status=$?
    took=$(($(date +%s) - start))

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n1)
    artifacts=$(sed -n 's/.*Test unit written to //p' "$log")
    if [ "$status" -eq 0 ]; then
        findings=none
    else
        failed=1
        findings="$(grep -m1 -E '^==[0-9]+== ?ERROR|^[a-z_]+_fuzzer: |runtime error|^ERROR: libFuzzer' "$log" || echo "exit status $status") -> ${artifacts:-no input saved}"
    fi
    grep -E "^$target: [0-9]+ inputs" "$log" || true
    summary+=("$target: ${executions:-?} executions in ${took} s, ${coverage:-no coverage line}, findings: $findings")
done

echo
echo "== fuzzing: up to $runs executions or $seconds s for each target"
printf '%s\n' "${summary[@]}"
exit "$failed"
