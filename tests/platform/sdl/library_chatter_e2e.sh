#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The window with ALSA and no sound card to open: what ALSA says about the missing card must not
# reach the standard error of the program (and so the terminal it was started from).
#   library_chatter_e2e.sh EDITOR
editor=$1
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
trap stop_session EXIT
require_tools Xvfb xdotool

# A card name that no machine has, so that ALSA fails here too where a sound card exists.
SDL_AUDIODRIVER=alsa
ALSA_CARD=krombix-no-such-card
export SDL_AUDIODRIVER ALSA_CARD

start_xvfb
start_editor "$editor"
# The audio device is opened once the window shows, and the editor waits for that to end before
# it ends itself: all that ALSA may say is in the file once it has ended.
end_editor
[ -s "$work/editor.err" ] && fail "standard error holds: $(cat "$work/editor.err")"
echo "PASS"
