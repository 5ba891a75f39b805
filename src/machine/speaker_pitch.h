// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

// The pitch the PC speaker really gives for a frequency: the timer's 1193180 Hz divided by a
// whole divisor. Frequency 0 or below is silence; one the divisor cannot reach keeps its own.
inline double speakerPitch(int frequency) {
    constexpr double kTimerRate = 1193180.0;
    if (frequency <= 0) return 0.0;
    const int divisor = static_cast<int>(kTimerRate) / frequency;
    if (divisor <= 0 || divisor > 65535) return frequency;
    return kTimerRate / divisor;
}

}  // namespace krombix
