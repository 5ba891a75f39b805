#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Where WAYLAND_DISPLAY is set the window opens through the compositor, even with an X display
# set beside it, and shows the frame the headless machine shows. The compositor is weston, run as
# a client of a private Xvfb (its headless back-end has no keyboard, without which SDL cannot
# start), with the kiosk shell, which gives the window the whole output. At density 2 the frame
# is placed in real pixels: 2000 x 1520 of them hold it at scale 3, where 1000 x 760 points
# would hold it only at scale 1. Where the compositor named cannot be reached, X11 serves.
#   wayland_window_e2e.sh EDITOR HEADLESS_FRAME_TOOL FRAME_COMPARE_TOOL
editor=$1 frame_tool=$2 compare_tool=$3
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
require_tools Xvfb weston xdotool xwd xwininfo

weston_pid=
stop_weston() {
    if [ -n "$weston_pid" ] && kill -0 "$weston_pid" 2>/dev/null; then kill "$weston_pid"; fi
    wait "$weston_pid" 2>/dev/null
    weston_pid=
}
trap 'stop_weston; stop_session' EXIT

"$frame_tool" "$work/start.ppm" || fail "no headless start-up frame"
"$frame_tool" "$work/after.ppm" Up Up Right Up || fail "no headless frame after the keys"

# start_weston WIDTH HEIGHT DENSITY: the output in points; weston's X window holds its pixels.
start_weston() {
    XDG_RUNTIME_DIR="$work/run"
    export XDG_RUNTIME_DIR
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    weston --backend=x11-backend.so --shell=kiosk-shell.so --use-pixman --no-config \
        --idle-time=0 --socket=krombix-test --width="$1" --height="$2" --scale="$3" \
        >"$work/weston.log" 2>&1 &
    weston_pid=$!
    output=
    for _ in $(seq 100); do
        output=$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
        [ -S "$XDG_RUNTIME_DIR/krombix-test" ] && [ -n "$output" ] && break
        sleep 0.1
    done
    [ -n "$output" ] || fail "weston did not start: $(tail -n 5 "$work/weston.log")"
    # Its pointer goes to the far corner, clear of the frame.
    width=$(xwininfo -id "$output" | awk '/Width:/ { print $2 }')
    height=$(xwininfo -id "$output" | awk '/Height:/ { print $2 }')
    xdotool mousemove --window "$output" $((width - 1)) $((height - 1))
}

start_wayland_editor() {
    (cd "$work" && WAYLAND_DISPLAY=krombix-test exec "$1" >"$work/editor.out" \
        2>"$work/editor.err") &
    editor_pid=$!
}

# expect_output_shows FRAME SCALE: the frame may reach the output a little after the keys.
expect_output_shows() {
    for _ in $(seq 50); do
        xwd -silent -id "$output" -out "$work/shot.xwd" &&
            "$compare_tool" "$work/shot.xwd" "$1" "$2" 2>"$work/compare.log" && return 0
        sleep 0.2
    done
    fail "weston does not show $(basename "$1") at scale $2: $(cat "$work/compare.log")"
}

press() {
    xdotool key --window "$output" --delay 80 "$@" 2>/dev/null
}

end_wayland_editor() {
    press Escape
    expect_editor_end 0
}

start_xvfb 2048x1536
start_weston 800 600 1
start_wayland_editor "$editor"
expect_output_shows "$work/start.ppm" 1
xdotool search --name '^KROMBIX$' >/dev/null && fail "the window opened on X11, not on Wayland"
press Up Up Right Up
expect_output_shows "$work/after.ppm" 1
end_wayland_editor
stop_weston

start_weston 1000 760 2
start_wayland_editor "$editor"
expect_output_shows "$work/start.ppm" 3
end_wayland_editor
stop_weston

WAYLAND_DISPLAY=no-such-compositor
export WAYLAND_DISPLAY
start_editor "$editor"
end_editor
echo "PASS"
