#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SIGTERM while krombix-convert writes its output (sent from inside its first flush): the
# conversion is finished first, whole, and then the signal ends the converter; no temporary
# file is left beside the output.
#   signal_during_write_test.sh <krombix-convert binary> <preloaded library>
set -u
converter=${1:?converter}
preload=${2:?library}
work=$(mktemp -d "${TMPDIR:-/tmp}/krombix-signal-write.XXXXXX")
trap 'rm -rf "$work"' EXIT
for entry in $(seq 0 255); do echo "$entry 0 0"; done >"$work/in.map"
printf '1 2 3\r\n' >"$work/out.map"

# The sanitizers' runtime would otherwise refuse to come after a preloaded library.
ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=$preload "$converter" "$work/in.map" \
    "$work/out.map" 2>"$work/err"
status=$?
failed=0
[ "$status" = $((128 + 15)) ] || { echo "FAIL: status $status, not SIGTERM's"; failed=1; }
[ "$(ls -A "$work")" = "$(printf 'err\nin.map\nout.map')" ] ||
    { echo "FAIL: the folder holds: $(ls -A "$work")"; failed=1; }
# The output is the input written again, in CR LF lines.
[ "$(tr -d '\r' <"$work/out.map")" = "$(cat "$work/in.map")" ] ||
    { echo "FAIL: the output is not the whole conversion"; failed=1; }
[ $failed = 0 ] && echo "passed"
exit $failed
