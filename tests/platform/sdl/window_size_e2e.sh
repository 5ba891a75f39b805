#!/bin/sh
# The window opens at the largest whole scale of 640 x 480 that fits the screen's usable area:
# the whole of a 3840 x 2160 screen, then the work area a desktop's panels leave, then a screen
# where the frame that a window manager (openbox) puts round the window leaves too little room.
#   window_size_e2e.sh EDITOR
editor=$1
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
trap stop_session EXIT
require_tools Xvfb xdotool xprop openbox

expect_geometry() {
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "$geometry" = "$1" ] || fail "$2: the window opens at $geometry, not $1"
}

start_xvfb 3840x2160
start_editor "$editor"
expect_geometry 2560x1920 "a 3840 x 2160 screen"
end_editor

# Scale 3 would be 1440 high, more than the 1400 that the work area leaves.
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 2560, 1400"
start_editor "$editor"
expect_geometry 1280x960 "a work area of 2560 x 1400"
end_editor
kill "$xvfb_pid"
wait "$xvfb_pid"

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
kill "$openbox_pid"
echo "PASS"
