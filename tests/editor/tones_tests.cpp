// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include "support/scenario.h"

namespace krombix::testing {
namespace {

using namespace std::chrono_literals;

constexpr Instant kTick = std::chrono::nanoseconds(65536LL * 1000000000LL / 1193180);

// Each tone starts when the one before it has ended.
void expectBackToBack(const std::vector<HeadlessMachine::ToneRecord>& tones) {
    for (std::size_t i = 1; i < tones.size(); ++i) {
        EXPECT_GE(tones[i].start, tones[i - 1].start + tones[i - 1].duration) << "tone " << i;
        EXPECT_LE(tones[i].start, tones[i - 1].start + tones[i - 1].duration + 1ms) << "tone " << i;
    }
}

TEST(Tones, ASaveEndsWithNineRisingTonesOfOneTick) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    Scenario scenario;
    scenario.select(8).enter().type("t.map\r").run();
    const auto& tones = scenario.machine().tones();
    ASSERT_EQ(tones.size(), 9u);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].frequency, 100 + 50 * static_cast<int>(i));
        EXPECT_NEAR(tones[i].duration.count(), kTick.count(), 1000);
    }
    expectBackToBack(tones);
}

TEST(Tones, AFailedLoadSoundsThreeFallingTonesOfFiveTicksBeforeTheKey) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    Scenario scenario;
    scenario.select(7).enter().type("missing.map\r").run();
    const auto& tones = scenario.machine().tones();
    ASSERT_EQ(tones.size(), 3u);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].frequency, 200 - 50 * static_cast<int>(i));
        EXPECT_NEAR(tones[i].duration.count(), 5 * kTick.count(), 5000);
    }
    expectBackToBack(tones);
    EXPECT_LT(scenario.machine().now(), tones.back().start + tones.back().duration)
        << "the program waits for the key while the last tone still sounds";
}

}  // namespace
}  // namespace krombix::testing
