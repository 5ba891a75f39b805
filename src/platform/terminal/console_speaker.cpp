// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/console_speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>

namespace krombix {

namespace {

constexpr long kTimerInput = 1193180;  // the PC timer's input clock, in hertz
constexpr long kLongestMilliseconds = 0xFFFF;

}  // namespace

// Silencing the speaker is the harmless way to ask whether there is one.
ConsoleSpeaker::ConsoleSpeaker(int terminal)
    : terminal_(terminal), present_(::ioctl(terminal, KIOCSOUND, 0) == 0) {}

void ConsoleSpeaker::play(int frequency, Instant duration) {
    if (!present_) return;
    const long milliseconds =
        std::clamp<long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count(), 0,
                         kLongestMilliseconds);
    if (frequency <= 0 || milliseconds == 0) return stop();
    const long divisor = std::clamp<long>(kTimerInput / frequency, 1, 0xFFFF);
    ::ioctl(terminal_, KDMKTONE, (milliseconds << 16) | divisor);
}

void ConsoleSpeaker::stop() {
    if (present_) ::ioctl(terminal_, KIOCSOUND, 0);
}

}  // namespace krombix
