// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/tone_schedule.h"

#include <gtest/gtest.h>

namespace krombix {
namespace {

constexpr double kTick = 65536.0 / 1193180.0;
constexpr double kLatency = ToneSchedule::kLatency;

TEST(ToneSchedule, TonesTimedBackToBackFollowWithoutAGap) {
    ToneSchedule schedule;
    const ToneChange first = schedule.tone(10.0, 100, kTick);
    EXPECT_FALSE(first.cuts);
    EXPECT_TRUE(first.plays);
    EXPECT_DOUBLE_EQ(first.tone.start, 10.0 + kLatency);
    EXPECT_DOUBLE_EQ(first.tone.stop, 10.0 + kLatency + kTick);
    // The page wakes a little early or late: either way the next tone starts where this ends.
    for (double late : {-0.004, 0.0, 0.035}) {
        ToneSchedule again;
        again.tone(10.0, 100, kTick);
        const ToneChange next = again.tone(10.0 + kTick + late, 150, kTick);
        EXPECT_FALSE(next.cuts);
        EXPECT_DOUBLE_EQ(next.tone.start, 10.0 + kLatency + kTick) << late;
    }
    // Asked for after the tone before has ended, a tone starts on its own.
    ToneSchedule gap;
    gap.tone(10.0, 100, kTick);
    EXPECT_DOUBLE_EQ(gap.tone(10.0 + kTick + 0.1, 150, kTick).tone.start,
                     10.0 + kTick + 0.1 + kLatency);
}

// However late the page wakes to ask for it, a tone timed to follow starts where the one before
// ends on the audio clock; a cut or a beep leaves it nothing to follow.
TEST(ToneSchedule, ATimedToneFollowsTheOneBeforeOnTheAudioClock) {
    for (double late : {0.0, 0.035, 0.06, 0.3}) {
        ToneSchedule schedule;
        schedule.tone(10.0, 100, kTick);
        const ToneChange second = schedule.follow(10.0 + kTick + late, 150, kTick);
        const ToneChange third = schedule.follow(10.0 + 2 * kTick + late, 200, kTick);
        EXPECT_FALSE(second.cuts || third.cuts) << late;
        EXPECT_DOUBLE_EQ(second.tone.start, 10.0 + kLatency + kTick) << late;
        EXPECT_DOUBLE_EQ(third.tone.start, second.tone.stop) << late;
    }
    ToneSchedule cut;
    cut.tone(10.0, 100, kTick);
    cut.stop(10.01);
    EXPECT_DOUBLE_EQ(cut.follow(10.02, 150, kTick).tone.start, 10.02 + kLatency);
    ToneSchedule beeped;
    beeped.beep(10.0);
    EXPECT_DOUBLE_EQ(beeped.follow(10.0 + 0.125, 150, kTick).tone.start, 10.125 + kLatency);
    ToneSchedule first;
    EXPECT_DOUBLE_EQ(first.follow(3.0, 150, kTick).tone.start, 3.0 + kLatency);
}

TEST(ToneSchedule, SoundsTheSpeakersPitch) {
    ToneSchedule schedule;
    EXPECT_DOUBLE_EQ(schedule.tone(0, 100, 1).tone.frequency, 1193180.0 / 11931);
    EXPECT_DOUBLE_EQ(schedule.tone(5, 32767, 1).tone.frequency, 1193180.0 / 36);
}

TEST(ToneSchedule, AToneAskedForEarlyCutsWhatIsSounding) {
    ToneSchedule schedule;
    schedule.tone(0.0, 440, 1.0);
    const ToneChange early = schedule.tone(0.5, 220, 1.0);
    EXPECT_TRUE(early.cuts);
    EXPECT_DOUBLE_EQ(early.tone.start, 0.5 + kLatency);
}

TEST(ToneSchedule, APauseKeepsItsTimeSilently) {
    ToneSchedule schedule;
    const ToneChange pause = schedule.tone(0.0, 0, 0.2);
    EXPECT_FALSE(pause.plays);
    const ToneChange after = schedule.tone(0.2, 300, 0.1);
    EXPECT_DOUBLE_EQ(after.tone.start, 0.2 + kLatency);
}

TEST(ToneSchedule, TheBeepIsEightHundredHertzForAnEighthSecondAndAnyToneCutsIt) {
    ToneSchedule schedule;
    const ToneChange beep = schedule.beep(1.0);
    EXPECT_NEAR(beep.tone.frequency, 800, 0.5);
    EXPECT_DOUBLE_EQ(beep.tone.stop - beep.tone.start, 0.125);
    const ToneChange next = schedule.tone(1.1, 500, 0.1);
    EXPECT_TRUE(next.cuts);
    EXPECT_DOUBLE_EQ(next.tone.start, 1.1 + kLatency);
}

TEST(ToneSchedule, StopCutsOnlyWhileSomethingIsLeft) {
    ToneSchedule schedule;
    schedule.tone(0.0, 440, 0.1);
    EXPECT_TRUE(schedule.stop(0.05));
    EXPECT_FALSE(schedule.stop(0.06));
    schedule.tone(1.0, 440, 0.1);
    EXPECT_FALSE(schedule.stop(1.0 + kLatency + 0.1));
}

}  // namespace
}  // namespace krombix
