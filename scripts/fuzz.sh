#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the payload fuzzer (native-sanitize preset: clang, ASan, UBSan)
# and runs it for SECONDS (default 600) over the seed payloads, the inputs of past findings
# and the corpus that earlier runs grew. A finding is saved as build/native-sanitize/
# tests/fuzz/crash-* (or leak-, timeout-, oom-); the exit status is non-zero then.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cmake --preset native-sanitize >/dev/null
cmake --build --preset native-sanitize -j2 --target payload_fuzzer
dir=build/native-sanitize/tests/fuzz
inputs=("$dir/corpus" "$dir/seeds")
[ -d tests/fuzz/regressions/payload_fuzzer ] && inputs+=(tests/fuzz/regressions/payload_fuzzer)
mkdir -p "$dir/corpus"
exec "$dir/payload_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$dir/" "${inputs[@]}"
