#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A window manager frames the window after it opens; where the frame (openbox's title bar and
# borders) pushes the window out of the usable area, the window takes the next scale down.
#   window_frame_fit_e2e.sh EDITOR
editor=$1
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
openbox_pid=
trap '[ -n "$openbox_pid" ] && kill "$openbox_pid"; stop_session' EXIT
require_tools Xvfb xdotool xprop openbox

# 960 rows fit in 980, but not with openbox's title bar and borders.
start_xvfb 1600x980
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
start_editor "$editor"
for _ in $(seq 30); do
    xdotool getwindowgeometry "$window" | grep -q 'Geometry: 640x480' && break
    sleep 0.1
done
expect_geometry 640x480 "a 1600 x 980 screen with a window manager's frame"
end_editor
echo "PASS"
