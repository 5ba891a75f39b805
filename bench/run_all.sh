#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the bench preset, runs the benchmarks, and measures from outside the process: start-up
# to the first frame (hyperfine and a probe, in a terminal of its own beside a C program that
# writes the same bytes, and as a window under Xvfb, seen by XDamage), processor use while idle
# for 10 s (/proc/<pid>/stat) and resident memory (VmRSS), with the editor in tmux and under
# Xvfb; then the web page in headless Chromium (the web preset, bench/web_figures.js, a save
# with 1,000 files in the folder and the first frame with 1,000 and 5,000,
# bench/web_folder_figures.js, the library's search, bench/web_library_figures.js, and a
# 12-megapixel picture, bench/web_picture_figures.js), each of its figures beside its floor's and
# the window's.
# Prints "figure  goal  measured".
#   bench/run_all.sh            (KROMBIX_BENCH_DIR=/dev/shm for the files on tmpfs)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench -j4 >/dev/null
build=build/bench
editor=$build/src/krombix
probe=$build/bench/krombix_first_frame_probe
terminal_floor=$build/bench/krombix_terminal_floor
work=$(mktemp -d)
session=krombix-bench-$$
cleanup() {
    tmux kill-session -t "$session" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$build/bench/krombix_bench" --benchmark_filter='-BM_SaveAgainstFloor|BM_EachFlamePalette' --benchmark_format=json \
    --benchmark_out="$work/bench.json" --benchmark_out_format=json >/dev/null

rows=()
row() { rows+=("$(printf '%-48s %-14s %s' "$1" "$2" "$3")"); }
figure() {  # benchmark name prefix, counter, unit
    jq -r --arg name "$1" --arg counter "$2" \
        '.benchmarks[] | select(.name | startswith($name)) | .[$counter] | . * 1000 | round / 1000' \
        "$work/bench.json" |
        head -1
}
row "key press to frame, window (median)" "<= 50 us" "$(figure BM_KeyPressWindow_Step median_us) us"
row "menu move to frame, window (median)" "<= 50 us" "$(figure BM_KeyPressWindow_MenuMove median_us) us"
row "key press to frame, terminal (median)" "(<= 50 us)" "$(figure BM_KeyPressTerminal_Step median_us) us"
row "menu move to frame, terminal (median)" "(<= 50 us)" "$(figure BM_KeyPressTerminal_MenuMove median_us) us"
row "hold Up on col# through 256 entries" "< 15 ms" "$(figure BM_HoldUp median_ms) ms"
row "terminal bytes, one step (most)" "<= 400 B" "$(figure BM_TerminalBytes_DirectColour step_max_B) B"
row "terminal bytes, one menu move (most)" "<= 100 B" "$(figure BM_TerminalBytes_DirectColour menu_max_B) B"
row "terminal bytes, full repaint of the grid" "-" "$(figure BM_TerminalBytes_DirectColour repaint_B) B"
row "load a 256-line MAP file (median)" "<= 100 us" "$(figure BM_LoadMapFile median_us) us"
row "save a 256-line MAP file (median)" "<= 100 us" "$(figure BM_SaveMapFile median_us) us"
row "701 flame palettes to MAP files (median)" "-" \
    "$(figure BM_FlamePalettesToMapFiles median_ms) ms (floor, the same bytes read and written: $(figure BM_FlamePalettesToMapFiles floor_median_ms) ms)"
row "12-megapixel PNG to a palette (median)" "<= 1000 ms" "$(figure BM_TwelveMegapixelPng median_ms) ms"
row "12-megapixel JPEG to a palette (median)" "<= 1000 ms" "$(figure BM_TwelveMegapixelJpeg median_ms) ms"

# --each on the 701 flame palettes beside its floor (the file read once, the same bytes saved
# the same way as the same files), alternated in one run: on the disk under the project and on
# tmpfs.
each_against_floor() {  # folder, label
    local out=$work/each-$2.json
    KROMBIX_BENCH_DIR=$1 "$build/bench/krombix_bench" --benchmark_filter=BM_EachFlamePalette \
        --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
    counter() { jq -r ".benchmarks[0].$1 * 100 | round / 100" "$out"; }
    row "--each, 701 flame palettes against floor, $2" "<= 1.2x" \
        "$(counter times_floor)x ($(counter median_ms) ms, floor $(counter floor_median_ms) ms)"
}
each_against_floor "$PWD/$build" "$(df --output=fstype "$PWD/$build" | tail -1)"
[ -d /dev/shm ] && each_against_floor /dev/shm tmpfs

# The save beside its floor, alternated in one run: on tmpfs, write + rename of the same bytes;
# on the disk under the project, with the two flushes (the file, then the folder) as well.
save_against_floor() {  # folder, label, floor: write_rename | durable, goal
    local out=$work/save-$2.json
    KROMBIX_BENCH_DIR=$1 "$build/bench/krombix_bench" --benchmark_filter=BM_SaveAgainstFloor \
        --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
    counter() { jq -r ".benchmarks[0].$1 * 100 | round / 100" "$out"; }
    row "save against its floor ($3), $2" "$4" \
        "$(counter "times_$3")x ($(counter save_median_us) us, floor $(counter "floor_$3_us") us)"
}
[ -d /dev/shm ] && save_against_floor /dev/shm tmpfs write_rename "<= 2x"
save_against_floor "$PWD/$build" "$(df --output=fstype "$PWD/$build" | tail -1)" durable "<= 1.1x"

row "start-up to first frame in process, terminal" "10 ms" "$(figure BM_StartUpToFirstFrame_Terminal median_ms) ms"
row "start-up to first frame in process, window" "150 ms" "$(figure BM_StartUpToFirstFrame_Window median_ms) ms"

# Start-up seen from outside: the probe's median over 30 runs beside its floor's (runs taking
# turns), and hyperfine around the probe (which adds the probe's own start and the kill).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
read -r terminal_first_frame terminal_floor_frame < <("$probe" terminal-floor "$editor" "$terminal_floor" 30)
row "start-up to first frame, terminal (probe)" "<= 2x floor" \
    "$terminal_first_frame ms (floor $terminal_floor_frame ms: $(ratio "$terminal_first_frame" "$terminal_floor_frame")x)"
if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 3 --runs 30 --export-json "$work/hf-terminal.json" \
        "$probe terminal $editor" >/dev/null 2>&1 &&
        row "start-up to first frame, terminal (hyperfine)" "10 ms" \
            "$(jq -r '.results[0].median * 1000 | . * 1000 | round / 1000' "$work/hf-terminal.json") ms"
fi

# Without -noreset the server resets each time its last client leaves, and an editor that
# connects during the reset gets no display: the probe leaves between runs.
# The server picks a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "bench/run_all.sh: Xvfb did not start" >&2; exit 1; }
display=:$(head -n 1 "$work/display")
window_first_frame=$(DISPLAY=$display "$probe" window "$editor" 15)
row "start-up to first frame, window (probe)" "150 ms" "$window_first_frame ms"
if command -v hyperfine >/dev/null; then
    DISPLAY=$display hyperfine -N --warmup 2 --runs 15 --export-json "$work/hf-window.json" \
        "$probe window $editor" >/dev/null 2>&1 &&
        row "start-up to first frame, window (hyperfine)" "150 ms" \
            "$(jq -r '.results[0].median * 1000 | . * 1000 | round / 1000' "$work/hf-window.json") ms"
fi

# Idle: processor ticks over 10 s at the poll point, and resident memory.
idle_figures() {  # pid, label
    local pid=$1 label=$2 hz before after rss
    hz=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 10
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    idle_percent=$(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN {printf "%.3f", 100 * t / hz / 10}')
    row "processor while idle 10 s, $label" "< 0.1 %" "$idle_percent %"
    row "resident memory, $label" "$3" "$((rss / 1024)).$(((rss % 1024) * 10 / 1024)) MB"
}
tmux new-session -d -s "$session" -x 80 -y 30 "env -u DISPLAY -u WAYLAND_DISPLAY $editor"
sleep 1
idle_figures "$(tmux list-panes -t "$session" -F '#{pane_pid}')" terminal "<= 2.5 MB"
tmux kill-session -t "$session"

DISPLAY=$display "$editor" 2>/dev/null &
window=$!
sleep 2
idle_figures "$window" window "< 40 MB"
window_idle=$idle_percent
kill "$window"

# The web page, each figure beside the window's from this run.
window_key=$(figure BM_KeyPressWindow_Step median_us)
window_bytes=$(find "$build" -name 'krombix-window.so' -exec cat "$editor" {} + | wc -c)
if cmake --preset web -DKROMBIX_BUILD_BENCH=ON >/dev/null && cmake --build --preset web >/dev/null &&
    KROMBIX_WEB_SITE=build/web/site node bench/web_figures.js >"$work/web.json"; then
    web() { jq -r "$1" "$work/web.json"; }
    row "first frame after navigation, web page (median)" "<= 1.2x floor" \
        "$(web '.firstFrameMs * 10 | round / 10') ms (floor $(web '.floorFirstFrameMs * 10 | round / 10') ms: $(ratio "$(web .firstFrameMs)" "$(web .floorFirstFrameMs)")x; window: $window_first_frame ms)"
    row "key to canvas updated, web page (Up, median)" "<= 1.3x floor" \
        "$(web '.keyToFrameMs * 100 | round / 100') ms (floor $(web '.floorKeyToFrameMs * 100 | round / 100') ms: $(ratio "$(web .keyToFrameMs)" "$(web .floorKeyToFrameMs)")x; means $(web '.keyToFrameMeanMs * 100 | round / 100') and $(web '.floorKeyToFrameMeanMs * 100 | round / 100') ms: $(ratio "$(web .keyToFrameMeanMs)" "$(web .floorKeyToFrameMeanMs)")x; window: $window_key us)"
    row "page weight, first frame's script + Wasm, brotli" "<= 2.5x floor" \
        "$(web '.pageWeightBrotliKB * 10 | round / 10') KB (floor $(web '.floorWeightBrotliKB * 10 | round / 10') KB: $(ratio "$(web .pageWeightBrotliKB)" "$(web .floorWeightBrotliKB)")x; formats module on first use $(web '.formatsModuleBrotliKB * 10 | round / 10') KB)"
    row "recolour the fractal preview after a key (median)" "<= 2 ms" \
        "$(web '.recolourMs * 1000 | round / 1000') ms (floor, the same pixels from a table: $(web '.recolourFloorMs * 1000 | round / 1000') ms)"
    row "page weight, first frame's script + Wasm" "<= 600 KB" \
        "$(web '.pageWeightKB | round') KB (window: program + module $((window_bytes / 1024)) KB)"
    row "processor while idle 10 s, web page (renderer)" "0 %" \
        "$(web '.idleRendererPercent * 100 | round / 100') % (empty page: $(web '.emptyPageRendererPercent * 100 | round / 100') %, window: $window_idle %)"
    row "script and main thread while idle 10 s, web page" "0 ms" \
        "$(web '.idleScriptMs * 1000 | round / 1000') ms, $(web '.idleMainThreadPercent * 1000 | round / 1000') %"
    # A save with 1,000 files in the folder, beside the same save with one (its floor).
    if KROMBIX_WEB_SITE=build/web/site node bench/web_folder_figures.js >"$work/folder.json"; then
        folder() { jq -r "$1" "$work/folder.json"; }
        row "save blocks the page, 1,000 files (median)" "<= 1 file's" \
            "$(folder '.files1000.saveBlockMs * 10 | round / 10') ms (1 file: $(folder '.files1.saveBlockMs * 10 | round / 10') ms)"
        row "main thread over a save, 1,000 files (median)" "<= 1 file's" \
            "$(folder '.files1000.saveMainThreadMs * 10 | round / 10') ms (1 file: $(folder '.files1.saveMainThreadMs * 10 | round / 10') ms)"
        row "first frame, 1,000 / 5,000 files against an empty folder (medians of 21)" "<= 1.1x" \
            "$(folder '.firstFrame.ratio1000 * 100 | round / 100')x / $(folder '.firstFrame.ratio5000 * 100 | round / 100')x ($(folder '.firstFrame.files1000.firstFrameMs * 10 | round / 10') / $(folder '.firstFrame.files5000.firstFrameMs * 10 | round / 10') ms against $(folder '.firstFrame.files0.firstFrameMs * 10 | round / 10') ms)"
    fi
    # The library: not fetched for the first frame; a search of all its palettes.
    if KROMBIX_WEB_SITE=build/web/site node bench/web_library_figures.js >"$work/library.json"; then
        library() { jq -r "$1" "$work/library.json"; }
        row "library fetched for the first frame" "no" \
            "$(library 'if .firstFrameFetchesLibrary then "yes" else "no" end') (first frame $(library '.firstFrameMs * 10 | round / 10') ms)"
        row "library search, all palettes, input to frame (slowest query's median)" "<= 100 ms" \
            "$(library '.search.slowestSearchMs * 10 | round / 10') ms over $(library .search.palettes) palettes (floor, a plain filter and a frame: $(library '.search.itsFloorMs * 10 | round / 10') ms)"
    fi
    # A 12-megapixel picture added in the strip, as PNG and as JPEG.
    if KROMBIX_WEB_SITE=build/web/site node bench/web_picture_figures.js >"$work/picture.json"; then
        picture() { jq -r "$1" "$work/picture.json"; }
        row "12-megapixel PNG to a palette, web page (median)" "<= 1000 ms" \
            "$(picture '.png.medianMs | round') ms ($(picture '.png.fileMB * 10 | round / 10') MB)"
        row "12-megapixel JPEG to a palette, web page (median)" "<= 1000 ms" \
            "$(picture '.jpeg.medianMs | round') ms ($(picture '.jpeg.fileMB * 10 | round / 10') MB)"
    fi
else
    row "web page figures" "-" "not measured (web build, node or chromium missing)"
fi

printf '%-48s %-14s %s\n' figure goal measured
printf '%s\n' "${rows[@]}"
