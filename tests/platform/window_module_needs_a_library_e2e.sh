#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# With a display set and a window module beside the program that needs a library which is not
# installed, the program says why there is no window and goes on as without one.
#   window_module_needs_a_library_e2e.sh <krombix binary> <module needing a library>
set -u
binary=${1:?binary}
module=${2:?module}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$binary" "$work/krombix"
cp "$module" "$work/krombix-window.so"
chmod 0755 "$work/krombix-window.so"

env -u WAYLAND_DISPLAY DISPLAY=:krombix-none timeout 10 "$work/krombix" </dev/null \
    >"$work/out" 2>"$work/err"
status=$?
failed=0
[ "$status" = 0 ] || { echo "FAIL: exit status $status"; failed=1; }
grep -q '^krombix: no window, since its module cannot be loaded: .*libkrombix_absent' "$work/err" ||
    { echo "FAIL: standard error does not say why: $(cat "$work/err")"; failed=1; }
[ "$(wc -l <"$work/out")" = 9 ] || { echo "FAIL: not the nine lines: $(cat "$work/out")"; failed=1; }
[ "$failed" = 0 ] && echo PASS
exit "$failed"
