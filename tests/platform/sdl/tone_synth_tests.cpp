// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "machine/speaker_pitch.h"

namespace krombix {
namespace {

constexpr int kRate = 48000;

std::vector<float> render(ToneSynth& synth, std::size_t count) {
    std::vector<float> out(count);
    synth.render(out.data(), count);
    return out;
}

int risingZeroCrossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) crossings += samples[i - 1] <= 0 && samples[i] > 0;
    return crossings;
}

float loudest(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST(SpeakerPitch, FollowsTheTimerDivisor) {
    EXPECT_NEAR(speakerPitch(1000), 1193180.0 / 1193, 1e-9);
    EXPECT_EQ(speakerPitch(0), 0.0);
}

TEST(ToneSynth, PlaysTheToneForItsLengthThenFallsSilent) {
    ToneSynth synth(kRate);
    synth.play(400.0, kRate / 10);
    auto out = render(synth, kRate / 5);
    EXPECT_NEAR(risingZeroCrossings(out, 0, kRate / 10), 40, 1);
    EXPECT_NEAR(loudest(out, kRate / 20, kRate / 10), ToneSynth::kAmplitude, 0.05);
    // The fade after the end takes two milliseconds; then nothing.
    EXPECT_EQ(loudest(out, kRate / 10 + kRate / 400, out.size()), 0.0f);
    EXPECT_FALSE(synth.busy());
}

TEST(ToneSynth, FadesInAndOutSoThatNothingClicks) {
    ToneSynth synth(kRate);
    synth.play(1000.0, kRate);
    auto out = render(synth, kRate / 10);
    EXPECT_LT(loudest(out, 0, 10), 0.3f * ToneSynth::kAmplitude);
    synth.stop();
    auto after = render(synth, kRate / 100);
    // Not cut off at once, but half gone after one millisecond.
    EXPECT_GT(loudest(after, 0, 10), 0.8f * ToneSynth::kAmplitude);
    EXPECT_LT(loudest(after, kRate / 1000, kRate / 500), 0.55f * ToneSynth::kAmplitude);
    EXPECT_EQ(loudest(after, kRate / 400, after.size()), 0.0f);
}

TEST(ToneSynth, ATimedFollowingToneStartsWithoutAGap) {
    ToneSynth synth(kRate);
    synth.play(200.0, 2400);
    auto first = render(synth, 2000);  // 400 samples of the first tone still to come
    synth.play(500.0, 2400);
    auto rest = render(synth, 5000);
    EXPECT_NEAR(risingZeroCrossings(rest, 400, 2800), 25, 1);
    // No fade between them: the wave stays at full height across the change.
    EXPECT_NEAR(loudest(rest, 300, 500), ToneSynth::kAmplitude, 0.05);
    EXPECT_EQ(loudest(rest, 2800 + kRate / 400, rest.size()), 0.0f);
}

TEST(ToneSynth, ATonePastItsTimeOrABeepIsCutByTheNext) {
    ToneSynth synth(kRate);
    synth.play(200.0, kRate);
    render(synth, 100);
    synth.play(500.0, 2400);
    auto out = render(synth, 2400);
    EXPECT_NEAR(risingZeroCrossings(out, 0, 2400), 25, 1);

    synth.playBeep(800.0, kRate);
    render(synth, 100);
    synth.play(0.0, 2400);  // a pause silences the beep
    auto pause = render(synth, 2400);
    EXPECT_EQ(loudest(pause, kRate / 400, pause.size()), 0.0f);
}

TEST(ToneSynth, ATooHighPitchIsSilentButKeepsItsTime) {
    ToneSynth synth(kRate);
    synth.play(30000.0, 1000);
    auto out = render(synth, 500);
    EXPECT_EQ(loudest(out, 0, out.size()), 0.0f);
    EXPECT_TRUE(synth.busy());
}

}  // namespace
}  // namespace krombix
