// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include "machine/machine.h"
#include "services/end_program.h"
#include "services/task.h"

namespace krombix {

class VgaDisplay;

// One clock tick of the PC timer: 65536 / 1193180 s, about 54.9 ms.
Instant ticksToDuration(double ticks);

// Plays tones one after another in the background: each tone waits for the one before it to end,
// starts, and returns at once. The machine ends each tone by itself when its time is up.
class TonePlayer {
public:
    // The end steps run when the program is asked to end while a tone is awaited. What is drawn
    // on the display shows before every wait for a tone.
    TonePlayer(Machine& machine, VgaDisplay& display, EndSteps& endSteps);

    // 37..32767 Hz sounds, 0 is a silent pause; a duration of 0 stops a sounding tone.
    // Bad durations raise failure 5 at once, bad frequencies after the tone before has ended.
    Task<> tone(int frequency, float durationTicks);
    // The console beep, after a sounding tone has ended.
    Task<> beep();
    // Silences any tone at once: the end step of the program.
    void stop();

    bool sounding() const;

private:
    // The instant the next tone starts: where the sounding one ends, however late the wait
    // returned, so that a run of tones keeps its own time and late wake-ups do not add up.
    Task<Instant> waitForSoundingTone();

    Machine& machine_;
    VgaDisplay& display_;
    EndSteps& endSteps_;
    std::optional<Instant> toneEnds_;
};

}  // namespace krombix
