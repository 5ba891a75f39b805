// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/tone_player.h"

#include <cmath>

#include "console/end_request.h"
#include "console/vga_display.h"
#include "services/failure.h"

namespace krombix {

namespace {

constexpr double kNanosecondsPerTick = 65536.0 * 1e9 / 1193180.0;
constexpr double kMostTicks = 65535.0;
constexpr int kLowestFrequency = 37;
constexpr int kHighestFrequency = 32767;

bool isSoundingFrequency(int frequency) {
    return frequency >= kLowestFrequency && frequency <= kHighestFrequency;
}

}  // namespace

Instant ticksToDuration(double ticks) {
    return Instant{std::llround(ticks * kNanosecondsPerTick)};
}

TonePlayer::TonePlayer(Machine& machine, VgaDisplay& display, EndSteps& endSteps)
    : machine_(machine), display_(display), endSteps_(endSteps) {}

Task<> TonePlayer::tone(int frequency, float durationTicks) {
    // Written so that NaN fails as well.
    if (!(durationTicks >= 0.0f) || std::nearbyint(durationTicks) > kMostTicks) {
        raiseFailure(error::kIllegalFunctionCall);
    }
    if (durationTicks == 0.0f) {
        stop();
        co_return;
    }
    const Instant start = co_await waitForSoundingTone();
    if (frequency != 0 && !isSoundingFrequency(frequency)) {
        raiseFailure(error::kIllegalFunctionCall);
    }
    const Instant duration = ticksToDuration(durationTicks);
    machine_.startTone(frequency, duration);
    toneEnds_ = start + duration;
}

Task<> TonePlayer::beep() {
    co_await waitForSoundingTone();
    machine_.consoleBeep();
}

void TonePlayer::stop() {
    machine_.stopTone();
    toneEnds_.reset();
}

bool TonePlayer::sounding() const {
    return toneEnds_ && machine_.now() < *toneEnds_;
}

Task<Instant> TonePlayer::waitForSoundingTone() {
    std::optional<Instant> ended;
    if (sounding()) {
        // Every write to the emulated screen shows at once, so nothing waits unshown.
        display_.presentTo(machine_);
        co_await untilTime(machine_, *toneEnds_);
        ended = toneEnds_;
    }
    endIfRequested(machine_, endSteps_);
    toneEnds_.reset();
    co_return ended.value_or(machine_.now());
}

}  // namespace krombix
