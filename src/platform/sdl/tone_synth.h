// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace krombix {

// A square-wave tone generator for the audio callback. Edges are band-limited so that the
// wave does not alias, and each tone fades in and out over two milliseconds so that starting
// and stopping do not click. Not thread-safe: the caller holds the audio lock.
class ToneSynth {
public:
    static constexpr float kAmplitude = 0.25f;

    explicit ToneSynth(int sampleRate);

    // A tone for `samples` samples; frequency 0 is a pause. When the tone before has nearly
    // ended it follows it without a gap, so tones timed back to back play back to back.
    void play(double frequency, std::int64_t samples);
    // Like `play`, but any later tone cuts it short instead of waiting for it.
    void playBeep(double frequency, std::int64_t samples);
    // Silence at once, after the short fade.
    void stop();

    void render(float* out, std::size_t count);
    // Whether anything is still to be heard, the fade included.
    bool busy() const;
    int sampleRate() const { return rate_; }

private:
    struct Note {
        double frequency = 0;
        std::int64_t samples = 0;
        bool beep = false;
    };

    void begin(const Note& note);
    void enqueue(const Note& note);
    bool advanceNote();
    float oscillate();

    int rate_;
    float gainStep_;
    std::int64_t followLimit_;
    std::array<Note, 8> queue_{};
    std::size_t queueHead_ = 0, queueSize_ = 0;
    Note current_{};
    std::int64_t remaining_ = 0;
    bool playing_ = false;
    double oscillatorFrequency_ = 0;
    double phase_ = 0;
    float gain_ = 0;
};

}  // namespace krombix
