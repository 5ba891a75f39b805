#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A file of a million gradients in 1.5 GB of address space: the converter lists their names and
# converts one of them, keeping names and that one palette rather than every palette it reads;
# where memory runs out, it says so in one line with status 1 instead of aborting.
set -u
convert=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

within_limit() { (ulimit -v 1500000 && exec "$@"); }
fail() {
    echo "FAILED: $*"
    head -c 2000 "$folder/errors"
    exit 1
}

if ! within_limit "$convert" --version > /dev/null 2>&1; then
    echo "skipped: the converter does not start in 1.5 GB of address space (a sanitizer's build)"
    exit 77
fi

# 138 MB: read whole, each of these took a table, a long title and two notes.
seq -f 'g { gradient: title="one of a million turned gradients of two points, number %07.0f"
  rotation=90 index=0 color=255 index=200 color=65280 }' 1000000 > "$folder/many.ugr"

within_limit "$convert" --list "$folder/many.ugr" > "$folder/names" 2> "$folder/errors"
status=$?
[ "$status" -eq 0 ] || fail "--list ended with status $status"
[ "$(wc -l < "$folder/names")" -eq 1000000 ] || fail "--list gave $(wc -l < "$folder/names") names"
[ "$(tail -n 1 "$folder/names")" = "one of a million turned gradients of two points, number 1000000" ] ||
    fail "the last name is $(tail -n 1 "$folder/names")"

within_limit "$convert" --palette '#1000000' "$folder/many.ugr" "$folder/last.map" 2> "$folder/errors"
status=$?
case $status in
    0) [ "$(wc -l < "$folder/last.map")" -eq 256 ] || fail "the MAP file is not 256 lines" ;;
    1) [ "$(wc -l < "$folder/errors")" -eq 1 ] && [ ! -e "$folder/last.map" ] ||
           fail "status 1 with other than one line and no output" ;;
    *) fail "the conversion ended with status $status" ;;
esac
echo "listed 1000000 names; the conversion ended with status $status"
