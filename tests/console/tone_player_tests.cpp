// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/tone_player.h"

#include <gtest/gtest.h>

#include <chrono>

#include "console/vga_display.h"
#include "platform/headless/headless_machine.h"
#include "services/failure.h"

namespace krombix {
namespace {

using Tone = HeadlessMachine::ToneRecord;

int failureNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

class Tones : public ::testing::Test {
protected:
    HeadlessMachine machine;
    VgaDisplay display{machine};
    EndSteps endSteps;
    TonePlayer player{machine, display, endSteps};
    const Instant tick = ticksToDuration(1);
    const Instant fiveTicks = ticksToDuration(5);
};

TEST_F(Tones, TickIsThePcTimerPeriod) {
    EXPECT_EQ(tick, std::chrono::nanoseconds(54925493));  // 65536 / 1193180 s
}

TEST_F(Tones, EachToneWaitsForTheOneBeforeAndReturnsAtOnce) {
    finishNow(player.tone(200, 5));
    finishNow(player.tone(150, 5));
    finishNow(player.tone(100, 5));

    EXPECT_EQ(machine.now(), 2 * fiveTicks);
    const double seconds = std::chrono::duration<double>(machine.now()).count();
    EXPECT_NEAR(seconds, 0.55, 0.03);
    EXPECT_TRUE(player.sounding());
    const std::vector<Tone> expected = {
        {200, Instant{0}, fiveTicks}, {150, fiveTicks, fiveTicks}, {100, 2 * fiveTicks, fiveTicks}};
    EXPECT_EQ(machine.tones(), expected);
}

// A wait that returns late starts the next tone late, but the run keeps its own time: the
// lateness of one wait is not added to the next.
TEST_F(Tones, LateWakeUpsDoNotAddUp) {
    const Instant late = std::chrono::milliseconds(10);
    machine.setSleepLateness(late);
    for (int i = 0; i < 4; ++i) finishNow(player.tone(200, 5));
    ASSERT_EQ(machine.tones().size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(machine.tones()[i].start, static_cast<int>(i) * fiveTicks + late) << i;
    }
}

// Drawing shows before the sleep, once, and only when something was drawn since.
TEST_F(Tones, WhatIsDrawnIsPresentedBeforeEachWaitForATone) {
    display.setMode(12);
    finishNow(player.tone(200, 5));
    EXPECT_EQ(machine.presentCount(), 0) << "no wait yet";
    finishNow(player.tone(150, 5));
    display.writeCell(1, 1, 'A', 15);
    finishNow(player.tone(100, 5));
    finishNow(player.tone(100, 5));
    finishNow(player.beep());
    EXPECT_EQ(machine.presentTimes(), (std::vector<Instant>{Instant{0}, fiveTicks}));
    EXPECT_EQ(machine.lastScreen()->cell(1, 1).character, 'A');
}

TEST_F(Tones, ZeroDurationStopsTheSoundingToneAtOnce) {
    finishNow(player.tone(200, 5));
    finishNow(player.tone(100, 0));
    EXPECT_EQ(machine.now(), Instant{0});
    EXPECT_EQ(machine.toneStops(), std::vector<Instant>{Instant{0}});
    EXPECT_FALSE(player.sounding());
    finishNow(player.beep());
    EXPECT_EQ(machine.beeps(), std::vector<Instant>{Instant{0}});
}

TEST_F(Tones, BadFrequencyFailsOnlyAfterTheToneBeforeHasEnded) {
    finishNow(player.tone(200, 5));
    for (int frequency : {20, 1, 36, -5, 32768}) {
        EXPECT_EQ(failureNumberOf([&] { finishNow(player.tone(frequency, 1)); }), 5) << frequency;
    }
    EXPECT_EQ(machine.now(), fiveTicks);
    EXPECT_EQ(machine.tones().size(), 1u);
}

TEST_F(Tones, FrequencyRangeAndSilentPause) {
    finishNow(player.tone(37, 1));
    finishNow(player.tone(32767, 1));
    finishNow(player.tone(0, 2));
    finishNow(player.beep());
    const std::vector<Tone> expected = {
        {37, Instant{0}, tick}, {32767, tick, tick}, {0, 2 * tick, ticksToDuration(2)}};
    EXPECT_EQ(machine.tones(), expected);
    EXPECT_EQ(machine.beeps(), std::vector<Instant>{4 * tick});
}

TEST_F(Tones, BadDurationFailsWithoutWaiting) {
    finishNow(player.tone(200, 5));
    for (float duration : {-1.0f, -0.01f, 65536.0f, 65535.5f, 1e9f}) {
        EXPECT_EQ(failureNumberOf([&] { finishNow(player.tone(300, duration)); }), 5) << duration;
    }
    EXPECT_EQ(machine.now(), Instant{0});
    EXPECT_EQ(machine.tones().size(), 1u);

    finishNow(player.tone(300, 65535.4f));
    EXPECT_EQ(machine.tones().back().duration, ticksToDuration(65535.4f));
}

TEST_F(Tones, BeepWaitsForTheSoundingTone) {
    finishNow(player.beep());
    finishNow(player.tone(250, 5));
    finishNow(player.beep());
    EXPECT_EQ(machine.beeps(), (std::vector<Instant>{Instant{0}, fiveTicks}));
    EXPECT_FALSE(player.sounding());
}

TEST_F(Tones, StopSilencesAToneStillSounding) {
    finishNow(player.tone(400, 5));
    machine.sleepUntil(tick);
    player.stop();
    EXPECT_EQ(machine.toneStops(), std::vector<Instant>{tick});
    EXPECT_FALSE(player.sounding());
}

}  // namespace
}  // namespace krombix
