#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every answer that either program gives on standard output, sent to a full disk (/dev/full):
# status 1 and one line on standard error that says so, never a success.
#   full_output_test.sh <krombix binary> <krombix-convert binary>
set -u
editor=${1:?editor}
converter=${2:?converter}
[ -w /dev/full ] || { echo "no /dev/full here: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/krombix-full-output.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf 'GIMP Palette\nName: reds\n255 0 0\n' >"$work/reds.gpl"
failures=0

expect_failure_reported() {
    local program=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" </dev/null >/dev/full 2>"$work/err"
    local status=$?
    local what="$*"
    [ "$status" = 1 ] || { echo "FAIL: $what: status $status"; failures=$((failures + 1)); }
    [ "$(cat "$work/err")" = "$program: standard output: Disk full" ] ||
        { echo "FAIL: $what: standard error: $(cat "$work/err")"; failures=$((failures + 1)); }
}

expect_failure_reported krombix "$editor" --help
expect_failure_reported krombix "$editor" --version
# No display and no terminal: the mode-failure lines are the answer.
expect_failure_reported krombix "$editor"
expect_failure_reported krombix-convert "$converter" --help
expect_failure_reported krombix-convert "$converter" --version
expect_failure_reported krombix-convert "$converter" --list "$work/reds.gpl"

if [ $failures -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "passed"
