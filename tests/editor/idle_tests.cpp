// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include "support/scenario.h"

namespace krombix::testing {
namespace {

using namespace std::chrono_literals;

TEST(Idle, ThePollPointSleepsUntilTheNextKeyInsteadOfSpinning) {
    Scenario scenario;
    // Up at ten seconds proves that the wait wakes for a key and then resumes; Escape (27) at
    // twenty ends the program.
    scenario.machine().pressKeyAt(extendedKey(scan::kUp), 10s);
    scenario.machine().pressKeyAt(ordinaryKey(27), 20s);
    scenario.run();
    ASSERT_TRUE(scenario.ended());
    // The limits leave a little slack, yet a loop polling through the idle time would far exceed
    // them.
    EXPECT_LE(scenario.machine().keyPolls(), 8) << "ten idle seconds cost a handful of polls";
    EXPECT_LE(scenario.machine().waits(), 4);
    EXPECT_GE(scenario.machine().now(), 20s);
}

}  // namespace
}  // namespace krombix::testing
