#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The window opens at the largest whole scale of 640 x 480 that fits the screen's usable area:
# the whole of a 3840 x 2160 screen, then the work area a desktop's panels leave.
#   window_size_e2e.sh EDITOR
editor=$1
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
trap stop_session EXIT
require_tools Xvfb xdotool xprop

start_xvfb 3840x2160
start_editor "$editor"
expect_geometry 2560x1920 "a 3840 x 2160 screen"
end_editor

# Scale 3 would be 1440 high, more than the 1400 that the work area leaves.
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 2560, 1400"
start_editor "$editor"
expect_geometry 1280x960 "a work area of 2560 x 1400"
end_editor
echo "PASS"
