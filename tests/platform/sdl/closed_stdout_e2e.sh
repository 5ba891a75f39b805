#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The window started with standard output closed: no descriptor of the X connection may take
# its number, or Ctrl+C in line entry writes *Break* into the X protocol stream and the window's
# teardown then hangs. Standard output is /dev/null instead, and Ctrl+C ends the editor.
#   closed_stdout_e2e.sh EDITOR
editor=$1
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
trap stop_session EXIT
require_tools Xvfb xdotool readlink

start_xvfb
(cd "$work" && exec "$editor" >&- 2>"$work/editor.err") &
editor_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KROMBIX$' | head -n 1)
[ -n "$window" ] || fail "no KROMBIX window appeared"
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot focus the window"

output=$(readlink "/proc/$editor_pid/fd/1")
[ "$output" = /dev/null ] || fail "standard output is $output"
# Typed ahead of the question, the keys wait in the editor's keyboard buffer.
xdotool key --delay 80 Right Right Right Right Right Right Right Return
xdotool type --delay 40 "a"
xdotool key ctrl+c
expect_editor_end 0
echo "PASS"
