# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the window tests: a private X server and the editor running in it.
# Sourced with `work` set to an empty scratch folder.

require_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

xvfb_pid=
editor_pid=

stop_session() {
    if [ -n "$editor_pid" ] && kill -0 "$editor_pid" 2>/dev/null; then kill "$editor_pid"; fi
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
    wait 2>/dev/null
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The server picks a free display number itself and writes it once it accepts clients. The
# screen is 1024 x 768 unless given; -noreset keeps root properties set by one client for the next.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -noreset -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}

# Starts the editor in the scratch folder and waits for its window, which it then focuses.
start_editor() {
    (cd "$work" && exec "$1" >"$work/editor.out" 2>"$work/editor.err") &
    editor_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KROMBIX$' | head -n 1)
    [ -n "$window" ] || fail "no KROMBIX window appeared"
    timeout 10 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
}

# save_as NAME: saves the palette from the menu under that name. Right seven times moves from
# RED to PSAVE; Enter asks for the file name. The name may come before the question shows: keys
# typed ahead wait in the editor's keyboard buffer, as on the PC.
save_as() {
    xdotool key --delay 80 Right Right Right Right Right Right Right Return
    xdotool type --delay 40 "$1"
    xdotool key Return
}

# expect_editor_end STATUS: the editor ends by itself within 10 s, with that exit status.
expect_editor_end() {
    for _ in $(seq 100); do
        kill -0 "$editor_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$editor_pid" 2>/dev/null && fail "the editor did not end"
    wait "$editor_pid"
    status=$?
    editor_pid=
    [ "$status" -eq "$1" ] || fail "the editor ended with status $status, expected $1"
}

# Esc in the menu ends the program, with exit status 0.
end_editor() {
    xdotool key Escape
    expect_editor_end 0
}

# expect_geometry WIDTHxHEIGHT WHAT: the editor's window has that size.
expect_geometry() {
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "$geometry" = "$1" ] || fail "$2: the window opens at $geometry, not $1"
}
