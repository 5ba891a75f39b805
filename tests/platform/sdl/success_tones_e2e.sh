#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# A save plays the success tones through the audio device: SDL's disk driver writes what it
# plays to a file, which is searched for the nine rising tones.
#   success_tones_e2e.sh EDITOR TONE_ANALYSIS_TOOL
editor=$1 analysis_tool=$2
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
trap stop_session EXIT
require_tools Xvfb xdotool

# The audio device is opened as 48000 Hz mono 32-bit float; the disk driver keeps that format.
SDL_AUDIODRIVER=disk
SDL_DISKAUDIOFILE="$work/audio.raw"
export SDL_AUDIODRIVER SDL_DISKAUDIOFILE

start_xvfb
start_editor "$editor"
save_as tones.map
for _ in $(seq 50); do
    [ -s "$work/tones.map" ] && break
    sleep 0.1
done
[ -s "$work/tones.map" ] || fail "the save wrote no file"
# The file is closed once the ninth tone has started; the editor lets it play out as it ends.
end_editor

[ -s "$work/audio.raw" ] || fail "the disk audio driver wrote nothing"
"$analysis_tool" "$work/audio.raw" 48000 || fail "the success tones are not in the audio"
echo "PASS"
