#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# krombix-convert.exe under wine: the windows preset built, its own tests run, and its outputs
# on real palette files compared byte for byte with the Linux converter's.
# Usage: wine_test.sh SOURCE_FOLDER LINUX_BATCH LINUX_CONVERTER WORK_FOLDER
# Skipped (status 77) when the cross compiler or wine is missing, except under CI.
set -euo pipefail
source_folder=$1 linux_batch=$2 linux_converter=$3 work=$4

skip() {
    if [ -n "${CI:-}" ]; then
        echo "FAILED: $* (scripts/setup all installs it)" >&2
        exit 1
    fi
    echo "SKIPPED: $* (scripts/setup all installs it)"
    exit 77
}
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "no MinGW-w64 cross compiler"
command -v wine >/dev/null || skip "no wine"

started=$SECONDS
mkdir -p "$work"
if ! (cd "$source_folder" && cmake --preset windows &&
    cmake --build --preset windows --parallel 4) >"$work/windows-build.log" 2>&1; then
    tail -20 "$work/windows-build.log" >&2
    echo "FAILED: the windows preset does not build (all of it in $work/windows-build.log)" >&2
    exit 1
fi
windows_build=$source_folder/build/windows/src
echo "windows build: $((SECONDS - started)) s"

# The prefix is made at wine's first start, once for this build folder; no window is ever shown.
export WINEPREFIX=$source_folder/build/windows/wine-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Names outside ASCII reach wine as UTF-8 whatever the caller's locale.
run_wine() { LC_ALL=C.UTF-8 wine "$@"; }
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

started=$SECONDS
run_wine "$windows_build/windows_file_tests.exe" --gtest_brief=1
echo "windows tests under wine: $((SECONDS - started)) s"

rm -rf "$work/linux" "$work/windows" "$work/program"
mkdir -p "$work/linux" "$work/windows" "$work/program"

# Each palette of each real file: a file's one palette to every format, the palettes of a file of
# many each to one format in turn, so that the collection of 701 is parsed 701 times, not 5608.
# The endings written, as the converter's usage lists them (the first of a line's).
mapfile -t formats < <("$linux_converter" --help | grep -iv 'read only' |
    sed -n 's/^  \.\([a-z0-9]*\).*/\1/p')
[ "${#formats[@]}" -gt 1 ] || { echo "FAILED: no formats in krombix-convert --help" >&2; exit 1; }
list=$work/conversions.list
: >"$list"
count=0
add_single() {
    local format
    for format in "${formats[@]}"; do
        count=$((count + 1))
        printf '%s\tOUT/%d.%s\n' "$1" "$count" "$format" >>"$list"
    done
}
add_each_palette() {
    local name turn=0
    while IFS= read -r name; do
        turn=$((turn + 1))
        count=$((count + 1))
        printf -- '--palette\t%s\t%s\tOUT/%d.%s\n' "$name" "$1" "$count" \
            "${formats[turn % ${#formats[@]}]}" >>"$list"
    done < <("$linux_converter" --list "$1")
}
shopt -s nullglob
for file in "$source_folder"/../shared/formats/*.ggr /usr/share/gimp/2.0/palettes/*.gpl \
    /usr/share/gimp/2.0/gradients/*.ggr; do
    add_single "$file"
done
for file in "$source_folder"/../shared/formats/*.ugr /usr/share/flam3/flam3-palettes.xml; do
    [ -f "$file" ] && add_each_palette "$file"
done
[ "$count" -gt 0 ] || skip "no real palette files (gimp-data, flam3-palette)"

sed "s|OUT/|$work/linux/|" "$list" >"$work/linux.list"
sed "s|OUT/|$work/windows/|" "$list" >"$work/windows.list"
started=$SECONDS
"$linux_batch" "$work/linux.list" "$work/linux.transcript" &
linux=$!
run_wine "$windows_build/convert_batch.exe" "$work/windows.list" "$work/windows.transcript"
echo "$count conversions under wine: $((SECONDS - started)) s"
wait "$linux"

failed=0
sed "s|$work/windows/|$work/linux/|g" "$work/windows.transcript" >"$work/windows.seen"
if ! cmp -s "$work/linux.transcript" "$work/windows.seen"; then
    echo "FAILED: the conversions' statuses or messages differ:" >&2
    diff "$work/linux.transcript" "$work/windows.seen" | head -20 >&2
    failed=1
fi
differing=$(diff -rq "$work/linux" "$work/windows" || true)
if [ -n "$differing" ]; then
    echo "FAILED: $(wc -l <<<"$differing") of the Windows converter's files differ" \
        "from the Linux converter's:" >&2
    head -10 <<<"$differing" >&2
    failed=1
fi
converted=$(grep -c '^status 0$' "$work/linux.transcript" || true)
written=$(find "$work/windows" -type f | wc -l)
if [ "$converted" -ne "$count" ] || [ "$written" -ne "$count" ]; then
    echo "FAILED: of $count conversions $converted succeeded and $written files were written" >&2
    failed=1
fi
echo "$written output files compared"

# The program itself: names in Windows's own form and outside code page 437, a failed
# conversion, which leaves the old output, and a full standard output.
exe=$windows_build/krombix-convert.exe
own=$work/program
gradient=$source_folder/../shared/formats/bwmany.ggr
[ -f "$gradient" ] || gradient=/usr/share/gimp/2.0/gradients/Abstract_1.ggr
windows_name() { printf 'Z:%s' "${1//\//\\}"; }
printf 'the old palette' >"$own/old.map"
printf '1 2 3\n' >"$own/short.map"
started=$SECONDS
run_wine "$exe" "$(windows_name "$gradient")" "$(windows_name "$own/gradient €ü.gpl")" \
    2>/dev/null || failed=1
"$linux_converter" "$gradient" "$own/linux.gpl" 2>/dev/null
cmp "$own/gradient €ü.gpl" "$own/linux.gpl" >&2 || failed=1
status=0
run_wine "$exe" "$own/short.map" "$own/old.map" 2>"$own/error.txt" || status=$?
said=$(cat "$own/error.txt")
if [ "$status" -ne 1 ] ||
    [ "$said" != "krombix-convert: $own/short.map: the file ends after 1 lines: a MAP file has 256" ] ||
    [ "$(cat "$own/old.map")" != "the old palette" ]; then
    echo "FAILED: a failed conversion gave status $status, said '$said' or changed the old output" >&2
    failed=1
fi
# An answer that standard output cannot take is no success, and says so as on Linux.
status=0
run_wine "$exe" --help >/dev/full 2>"$own/error.txt" || status=$?
said=$(cat "$own/error.txt")
if [ "$status" -ne 1 ] || [ "$said" != "krombix-convert: standard output: Disk full" ]; then
    echo "FAILED: --help on a full standard output gave status $status and said '$said'" >&2
    failed=1
fi
echo "the program under wine: $((SECONDS - started)) s"
exit "$failed"
