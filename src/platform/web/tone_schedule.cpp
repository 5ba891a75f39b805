// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/tone_schedule.h"

#include "machine/speaker_pitch.h"

namespace krombix {

namespace {

// A tone that starts while the one before has more than this left was not timed to follow it.
constexpr double kFollowSeconds = 0.05;

}  // namespace

void ToneSchedule::dropEnded(double now) {
    while (!queue_.empty() && queue_.front().tone.stop <= now) queue_.pop_front();
}

ToneChange ToneSchedule::place(double now, int frequency, double seconds, bool beep) {
    dropEnded(now);
    ToneChange change;
    double start = now + kLatency;
    const bool follows = !queue_.empty() && !queue_.front().beep &&
                         (queue_.size() > 1 || queue_.front().tone.stop - now <= kFollowSeconds);
    if (follows) {
        start = queue_.back().tone.stop;
    } else {
        change.cuts = !queue_.empty();
        queue_.clear();
    }
    change.tone = queued(frequency, start, seconds, beep);
    change.plays = change.tone.frequency > 0 && change.tone.stop > change.tone.start;
    return change;
}

ScheduledTone ToneSchedule::queued(int frequency, double start, double seconds, bool beep) {
    const ScheduledTone tone{speakerPitch(frequency), start, start + (seconds > 0 ? seconds : 0)};
    queue_.push_back({tone, beep});
    if (beep) {
        last_.reset();
    } else {
        last_ = tone;
    }
    return tone;
}

ToneChange ToneSchedule::follow(double now, int frequency, double seconds) {
    if (!last_) return tone(now, frequency, seconds);
    dropEnded(now);
    ToneChange change;
    change.tone = queued(frequency, last_->stop, seconds, false);
    change.plays = change.tone.frequency > 0 && change.tone.stop > change.tone.start;
    return change;
}

ToneChange ToneSchedule::tone(double now, int frequency, double seconds) {
    return place(now, frequency, seconds, false);
}

ToneChange ToneSchedule::beep(double now) {
    return place(now, kBeepFrequency, kBeepSeconds, true);
}

bool ToneSchedule::stop(double now) {
    dropEnded(now);
    const bool cuts = !queue_.empty();
    queue_.clear();
    last_.reset();
    return cuts;
}

}  // namespace krombix
