#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the fuzz preset (clang, libFuzzer, ASan and UBSan) and runs every target for a bounded
# time, starting from its seed corpus. Inputs that fail land in build/fuzz/findings/<target>/.
#   fuzz/run_all.sh [SECONDS_PER_TARGET]   (30 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j4 --target map_line_fuzzer number_fuzzer key_decoder_fuzzer \
    line_editor_fuzzer terminfo_entry_fuzzer palette_text_fuzzer picture_fuzzer >/dev/null

status=0
for target in map_line number key_decoder line_editor terminfo_entry palette_text picture; do
    findings=build/fuzz/findings/$target
    corpus=build/fuzz/corpus/$target
    mkdir -p "$findings" "$corpus"
    if build/fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 \
        "$corpus" "fuzz/corpus/$target" >"$findings/log" 2>&1; then
        echo "fuzz $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$findings/log" |
            grep -o '[0-9]*$') runs, nothing found"
    else
        echo "fuzz $target: FOUND a failing input, see $findings" >&2
        tail -30 "$findings/log" >&2
        status=1
    fi
done
exit $status
