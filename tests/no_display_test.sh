#!/usr/bin/env bash
# Runs the editor with no display and standard streams that are not a terminal.
set -u
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" </dev/null 2>&1)
status=$?
expected='This program must be able to bring up
screen mode 12 hex VGA 640 X 480 X 16
It was unable to do so. the reasons for
this may be one of the following:
VGA card not installed,
VGA card does not support this mode,
or not enough memory.

Thank you for trying KROMBIX!'
if [ "$status" -ne 0 ]; then echo "exit status $status"; exit 1; fi
if [ "$output" != "$expected" ]; then printf 'unexpected output:\n%s\n' "$output"; exit 1; fi
echo "nine lines, status 0"
