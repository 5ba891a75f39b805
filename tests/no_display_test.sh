#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the editor with no display and standard streams that are not a terminal: the nine lines
# on standard output, status 0, and nothing on standard error. Once with no display set, once
# with a display that names no server, where the window is tried and the libraries complain.
set -u
binary=$1
expected='This program must be able to bring up
screen mode 12 hex VGA 640 X 480 X 16
It was unable to do so. the reasons for
this may be one of the following:
VGA card not installed,
VGA card does not support this mode,
or not enough memory.

Thank you for trying KROMBIX!'
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done

check() {
    local what=$1
    shift
    local output status
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$@" "$binary" </dev/null 2>"$errors")
    status=$?
    if [ "$status" -ne 0 ]; then echo "$what: exit status $status"; exit 1; fi
    if [ "$output" != "$expected" ]; then printf '%s: unexpected output:\n%s\n' "$what" "$output"; exit 1; fi
    if [ -s "$errors" ]; then printf '%s: standard error holds:\n%s\n' "$what" "$(cat "$errors")"; exit 1; fi
}

check "no display"
check "a display without a server" DISPLAY=":$display"
echo "nine lines, status 0, nothing on standard error"
