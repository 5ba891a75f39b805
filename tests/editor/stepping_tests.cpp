// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "state/palette_store.h"
#include "support/scenario.h"

namespace krombix::testing {
namespace {

using Entry = std::array<std::int16_t, 3>;

EditorSetup entryZero(Entry stored) {
    return [=](PaletteStore& store) {
        store.working.red[0] = stored[0];
        store.working.green[0] = stored[1];
        store.working.blue[0] = stored[2];
    };
}

struct StepResult {
    Entry written;
    std::size_t beeps;
};

// Selects the item, presses Up or Down once, and reads entry 0 back from the screen's MAP cell.
StepResult stepOnce(int item, bool up, Entry stored) {
    Scenario scenario;
    scenario.select(item);
    if (up) scenario.up();
    if (!up) scenario.down();
    scenario.run(entryZero(stored));
    std::string cell = scenario.text(10, 56, 76);
    Entry shown{};
    std::sscanf(cell.c_str(), "%hd %hd %hd", &shown[0], &shown[1], &shown[2]);
    return {shown, scenario.machine().beeps().size()};
}

TEST(Stepping, MovesComponentsOneLevelWithWrapAround) {
    struct Case {
        const char* name;
        int item;
        bool up;
        Entry stored, written;
        std::size_t beeps;
    };
    const Case cases[] = {
        {"up on red from 255 wraps", 1, true, {255, 0, 0}, {0, 0, 0}, 0},
        {"down on red from 0 wraps", 1, false, {0, 0, 0}, {255, 0, 0}, 0},
        {"up on red from 0", 1, true, {0, 0, 0}, {4, 0, 0}, 0},
        {"up on red puts the others on the levels", 1, true, {1, 2, 3}, {4, 0, 4}, 0},
        {"up on green", 2, true, {0, 8, 0}, {0, 12, 0}, 0},
        {"down on blue", 3, false, {0, 0, 8}, {0, 0, 4}, 0},
        {"up on all", 4, true, {0, 128, 255}, {4, 134, 0}, 0},
        {"down on all", 4, false, {0, 128, 255}, {255, 125, 251}, 0},
        {"up on ray# rewrites on the levels", 6, true, {3, 100, 200}, {4, 101, 198}, 1},
        {"down on pload keeps level values", 7, false, {0, 4, 255}, {0, 4, 255}, 1},
        {"up on psave wraps 258 to 0", 8, true, {258, 0, 0}, {0, 0, 0}, 1},
        {"down on reset wraps -3 to 255", 9, false, {-3, 0, 0}, {255, 0, 0}, 1},
        {"up on reset leaves -3 below the levels", 9, true, {-3, 0, 0}, {-4, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        StepResult result = stepOnce(c.item, c.up, c.stored);
        EXPECT_EQ(result.written, c.written) << c.name;
        EXPECT_EQ(result.beeps, c.beeps) << c.name;
    }
}

TEST(Stepping, UpWalksThroughAllSixtyFourLevels) {
    Scenario scenario;
    scenario.up(64).run();
    EXPECT_EQ(scenario.text(10, 56, 58), " 0 ") << "64 steps come back to 0";
    for (int steps : {1, 31, 32, 62, 63}) {
        Scenario partial;
        partial.up(steps).run();
        int expected = (steps * 255 * 2 + 63) / (63 * 2);  // round(steps x 255 / 63)
        EXPECT_EQ(partial.text(10, 57, 56 + static_cast<int>(std::to_string(expected).size())),
                  std::to_string(expected))
            << steps << " steps";
    }
}

TEST(Stepping, ColourNumberWrapsAndLeavesTheEntriesAlone) {
    Scenario down;
    down.select(5).down().run(entryZero({3, 3, 3}));
    EXPECT_EQ(down.text(12, 62, 66), " 255 ");
    EXPECT_TRUE(down.machine().beeps().empty());

    Scenario back;
    back.select(5).down().up().run(entryZero({3, 3, 3}));
    EXPECT_EQ(back.text(12, 62, 64), " 0 ");
    EXPECT_EQ(back.text(10, 56, 67), " 3  3  3    ") << "entry 0 was not written back";

    Scenario all;
    all.select(5).up(256).run();
    EXPECT_EQ(all.text(12, 62, 64), " 0 ") << "256 steps come back to entry 0";

    Scenario last;
    last.select(5).up(255).run();
    EXPECT_EQ(last.text(12, 62, 66), " 255 ");
}

}  // namespace
}  // namespace krombix::testing
