// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace krombix {

namespace {

constexpr double kFadeSeconds = 0.002;
// A tone that starts while the one before has more than this left was not timed to follow it.
constexpr double kFollowSeconds = 0.05;

// Correction that rounds a unit step at phase 0 over one sample on each side.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

ToneSynth::ToneSynth(int sampleRate)
    : rate_(sampleRate > 0 ? sampleRate : 48000),
      gainStep_(static_cast<float>(1.0 / (kFadeSeconds * rate_))),
      followLimit_(static_cast<std::int64_t>(kFollowSeconds * rate_)) {}

void ToneSynth::begin(const Note& note) {
    current_ = note;
    remaining_ = std::max<std::int64_t>(note.samples, 0);
    playing_ = true;
}

void ToneSynth::enqueue(const Note& note) {
    if (queueSize_ == queue_.size()) {
        queueHead_ = (queueHead_ + 1) % queue_.size();
        --queueSize_;
    }
    queue_[(queueHead_ + queueSize_) % queue_.size()] = note;
    ++queueSize_;
}

void ToneSynth::play(double frequency, std::int64_t samples) {
    Note note{frequency, samples, false};
    const bool follows = playing_ && !current_.beep && remaining_ <= followLimit_;
    if (follows || (playing_ && queueSize_ > 0 && !current_.beep)) {
        enqueue(note);
    } else {
        queueSize_ = 0;
        begin(note);
    }
}

void ToneSynth::playBeep(double frequency, std::int64_t samples) {
    play(frequency, samples);
    if (queueSize_ > 0) {
        queue_[(queueHead_ + queueSize_ - 1) % queue_.size()].beep = true;
    } else {
        current_.beep = true;
    }
}

void ToneSynth::stop() {
    queueSize_ = 0;
    playing_ = false;
    remaining_ = 0;
}

bool ToneSynth::advanceNote() {
    while (!playing_ || remaining_ <= 0) {
        if (queueSize_ == 0) {
            playing_ = false;
            return false;
        }
        begin(queue_[queueHead_]);
        queueHead_ = (queueHead_ + 1) % queue_.size();
        --queueSize_;
    }
    return true;
}

float ToneSynth::oscillate() {
    const double dt = oscillatorFrequency_ / rate_;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += polyBlep(phase_, dt);
    value -= polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value);
}

void ToneSynth::render(float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const bool sounding = advanceNote();
        // Above half the sample rate nothing audible can be drawn; such a tone is heard as silence.
        const bool audible = sounding && current_.frequency > 0 && current_.frequency < rate_ / 2.0;
        if (audible) {
            if (gain_ == 0.0f) phase_ = 0.0;
            oscillatorFrequency_ = current_.frequency;
        }
        gain_ = audible ? std::min(1.0f, gain_ + gainStep_) : std::max(0.0f, gain_ - gainStep_);
        out[i] = gain_ > 0.0f ? oscillate() * gain_ * kAmplitude : 0.0f;
        if (sounding) --remaining_;
    }
}

bool ToneSynth::busy() const {
    return playing_ || queueSize_ > 0 || gain_ > 0.0f;
}

}  // namespace krombix
