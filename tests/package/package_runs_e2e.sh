#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The packaged program, unpacked as dpkg would lay it out, runs from its desktop entry: the
# entry's Exec line, found on the PATH, opens the window (so the module is found from the
# installed program) with its icon, and Esc ends it with status 0.
#   package_runs_e2e.sh BUILD_FOLDER
build=$1
work=$(mktemp -d)
. "$(dirname "$0")/../platform/sdl/xvfb_session.sh"
trap stop_session EXIT
require_tools cpack dpkg-deb Xvfb xdotool xprop

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(tail -n 5 "$work/cpack.log")"
dpkg-deb -x "$(ls "$work"/package/krombix_*.deb | head -n 1)" "$work/root" ||
    fail "cannot unpack the package"

entry="$work/root/usr/share/applications/krombix.desktop"
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = krombix ] || fail "the desktop entry runs '$command'"
grep -qx 'Icon=krombix' "$entry" || fail "the desktop entry names no krombix icon"

PATH="$work/root/usr/bin:$PATH"
export PATH
start_xvfb
start_editor "$command"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no icon"
end_editor
echo "PASS"
