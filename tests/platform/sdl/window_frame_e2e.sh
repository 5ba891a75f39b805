#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The window shows, pixel for pixel, the frame that the headless machine shows after the same
# keys: once at start-up and once after Up, Up, Right, Up; and after a resize, centred.
#   window_frame_e2e.sh EDITOR HEADLESS_FRAME_TOOL FRAME_COMPARE_TOOL
editor=$1 frame_tool=$2 compare_tool=$3
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
trap stop_session EXIT
require_tools Xvfb xdotool xwd

"$frame_tool" "$work/start.ppm" || fail "no headless start-up frame"
"$frame_tool" "$work/after.ppm" Up Up Right Up || fail "no headless frame after the keys"

# The frame may reach the window a little after the keys; look again until it matches.
expect_window_shows() {
    for _ in $(seq 50); do
        xwd -silent -id "$window" -out "$work/shot.xwd" &&
            "$compare_tool" "$work/shot.xwd" "$1" 2>"$work/compare.log" && return 0
        sleep 0.2
    done
    fail "the window does not show $(basename "$1"): $(cat "$work/compare.log")"
}

start_xvfb
start_editor "$editor"
xdotool getwindowgeometry "$window" | grep -q 'Geometry: 640x480' ||
    fail "the window does not open at 640 x 480: $(xdotool getwindowgeometry "$window")"
expect_window_shows "$work/start.ppm"
xdotool key --delay 80 Up Up Right Up
expect_window_shows "$work/after.ppm"
# Too small for scale 2 (and within the screen): the frame at scale 1 in the middle.
xdotool windowsize "$window" 800 600
expect_window_shows "$work/after.ppm"
end_editor
echo "PASS"
