// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "services/failure.h"
#include "state/palette_store.h"

namespace krombix {
namespace {

// Checks the arithmetic between stored palette components, where 255 is full, and the levels from
// 0 to 63 used for display and editing. Stored values go through toScale63() and come back through
// toScale255(), and three levels are packed into one number; storeWorkingColour() and
// loadWorkingColour() apply the conversions to one entry of a PaletteStore. Values outside the
// normal range are carried along until the way back no longer fits 16 bits.
TEST(PaletteStore, ComponentsMoveToTheSixtyFourLevels) {
    struct Row {
        std::int16_t stored;
        float level;
        std::int16_t writtenBack;
    };
    // The results follow value * 63 / 255 rounded to the nearest whole number: 3 gives 0.74, so
    // level 1, and level 1 gives 4.05, so 4 is written back. A stored value can therefore change
    // on a round trip, as 100 becomes 101.
    for (const Row& row : std::initializer_list<Row>{{1, 0, 0},
                                                     {2, 0, 0},
                                                     {3, 1, 4},
                                                     {4, 1, 4},
                                                     {5, 1, 4},
                                                     {100, 25, 101},
                                                     {127, 31, 125},
                                                     {128, 32, 130},
                                                     {200, 49, 198},
                                                     {254, 63, 255},
                                                     {255, 63, 255},
                                                     {256, 63, 255},
                                                     {257, 63, 255},
                                                     {258, 64, 259},
                                                     {-1, 0, 0},
                                                     {-2, 0, 0},
                                                     {-3, -1, -4}}) {
        EXPECT_EQ(toScale63(row.stored), row.level) << row.stored;
        EXPECT_EQ(toScale255(toScale63(row.stored)), row.writtenBack) << row.stored;
    }
    for (int level = 0; level <= 63; ++level) {
        std::int16_t stored = toScale255(static_cast<float>(level));
        EXPECT_EQ(toScale63(stored), level) << "a level comes back unchanged";
    }
}

TEST(PaletteStore, OnlyTheLowestStoredValueOverflowsOnItsWayBack) {
    EXPECT_EQ(toScale63(-32768), -8096);
    EXPECT_EQ(toScale63(32767), 8095);
    // -8095 * 255 / 63 is about -32765.5 and still fits; -8096 gives about -32769.5, below the
    // 16-bit minimum of -32768.
    EXPECT_EQ(toScale255(-8095), -32765);
    try {
        toScale255(-8096);
        FAIL() << "no overflow";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 6);
    }
}

TEST(PaletteStore, PacksBlueGreenAndRedIntoOneValue) {
    // The value is red + 256 * green + 65536 * blue: for white, 63 + 16128 + 4128768.
    EXPECT_EQ(packColour({63, 63, 63}), 4144959);
    EXPECT_EQ(packColour({63, 0, 0}), 63);
    EXPECT_EQ(packColour({0, 63, 0}), 16128);
    EXPECT_EQ(packColour({0, 0, 63}), 4128768);
    EXPECT_EQ(packColour({64, 0, -1}), 64 - 65536) << "out-of-range components spill over";
}

TEST(PaletteStore, StoresTheWorkingColourInTheCurrentEntry) {
    PaletteStore store;
    storeWorkingColour({1, 32, 63}, store, 7);
    EXPECT_EQ(store.working.red[7], 4);
    EXPECT_EQ(store.working.green[7], 130);
    EXPECT_EQ(store.working.blue[7], 255);
    EXPECT_EQ(store.loaded.red[7], 0) << "the loaded copy is not touched";
    // 130 converts to 32.1, rounded to level 32.
    WorkingColour colour = loadWorkingColour(store, 7);
    EXPECT_EQ(colour.green, 32);
}

}  // namespace
}  // namespace krombix
