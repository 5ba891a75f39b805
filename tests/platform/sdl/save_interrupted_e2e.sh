#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A save in the window met during its tones (256 lines written, nine tones of a tick each, then
# the close) by the end of the X server or by SIGTERM. The user would lose the palette just saved
# and the old one would stay; the save must land whole, with no file left beside it.
#   save_interrupted_e2e.sh EDITOR display|sigterm
editor=$1 how=$2
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
trap stop_session EXIT
require_tools Xvfb xdotool cmp stat

palette() { for _ in $(seq 256); do printf '%s\r\n' "$1"; done; }
new_file_beside() { ls -a "$work" | grep -q '^\.krombix-.*\.tmp$'; }

# The audio device's thread must not keep the process alive once the window has gone.
SDL_AUDIODRIVER=dummy
export SDL_AUDIODRIVER

palette "1 2 3" >"$work/saved.map"
chmod 0604 "$work/saved.map"
before=$(stat -c '%u:%g %a' "$work/saved.map")

start_xvfb
start_editor "$editor"
save_as saved.map
for _ in $(seq 500); do
    new_file_beside && break
    sleep 0.01
done
new_file_beside || fail "the save never reached its tones"
case "$how" in
    display) kill -KILL "$xvfb_pid"; expected=0 ;;
    sigterm) kill -TERM "$editor_pid"; expected=143 ;;
    *) fail "unknown case $how" ;;
esac
expect_editor_end "$expected"
palette "0 0 0" | cmp -s - "$work/saved.map" ||
    fail "the saved file holds $(wc -c <"$work/saved.map") bytes, not the new palette"
after=$(stat -c '%u:%g %a' "$work/saved.map")
[ "$after" = "$before" ] || fail "owner or mode changed: $before -> $after"
leftover=$(ls -A "$work" | grep -v -e '^saved\.map$' -e '^display$' -e '^xvfb\.log$' -e '^editor\.')
[ -z "$leftover" ] || fail "left beside the file: $leftover"
echo "PASS"
