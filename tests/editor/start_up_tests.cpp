// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "panels/frame.h"
#include "services/cp437.h"
#include "support/scenario.h"

namespace krombix::testing {
namespace {

std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

TEST(StartUp, ShowsTheFrameWithTheFirstValuesAndRedHighlighted) {
    Scenario scenario;
    scenario.run();
    ASSERT_FALSE(scenario.ended());

    EXPECT_EQ(scenario.utf8Text(1, 1, 76),
              "┌───────────────┬─────────────────────────────┬────────────────────────────┐");
    EXPECT_EQ(scenario.utf8Text(2, 1, 76),
              "│               │       COLOR INFO            │       RAY TRACE INFO       │");
    EXPECT_EQ(scenario.utf8Text(4, 1, 76),
              "│               │ RED  :   0                  │ RED  :  0                  │");
    EXPECT_EQ(scenario.utf8Text(10, 1, 76),
              "│ COLOR WINDOW  │ PAL #:   0                  │ MAP  :  0  0  0            │");
    EXPECT_EQ(scenario.utf8Text(12, 1, 76),
              "│ PALETTE NAME:           NONE                │  COLOR NUMBER 0    OF 256  │");
    EXPECT_EQ(scenario.utf8Text(14, 1, 76),
              "│          RED  green  blue  all  col#  ray#  pload  psave  reset          │");
    EXPECT_EQ(scenario.utf8Text(16, 1, 76),
              "│                      HIT 0 TO ZERO OUT A PALETTE                         │");
    EXPECT_EQ(scenario.utf8Text(19, 1, 76),
              "└──────────────────────────────────────────────────────────────────────────┘");
    const auto& frame = frameRows();
    for (int row : {3, 5, 7, 9, 11, 13, 15, 17, 18}) {
        EXPECT_EQ(scenario.text(row, 1, 76), frame[static_cast<std::size_t>(row - 1)])
            << "row " << row;
    }
    EXPECT_EQ(scenario.colourAt(14, 12), 9) << "the highlighted word";
    EXPECT_EQ(scenario.colourAt(14, 17), 15) << "an ordinary word";
    EXPECT_EQ(scenario.colourAt(4, 28), 10) << "a value";
    EXPECT_EQ(scenario.colourAt(2, 25), 15) << "a label";
}

TEST(StartUp, LeavesRowsTwentyOnAndColumnsPastTheFrameBlank) {
    Scenario scenario;
    scenario.run();
    for (int row = 1; row <= 19; ++row) EXPECT_EQ(scenario.text(row, 77, 80), blanks(4));
    for (int row = 20; row <= 30; ++row) EXPECT_EQ(scenario.text(row), blanks(80));
    for (int y = 304; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) ASSERT_EQ(scenario.pixel(x, y), 0) << x << "," << y;
    }
}

TEST(StartUp, EveryFrameRowIsSeventySixCharacters) {
    for (const std::string& row : frameRows()) EXPECT_EQ(row.size(), 76u);
}

TEST(StartUp, WithoutGraphicsShowsTheNineLinesAndEndsWithStatusZero) {
    Scenario scenario(false);
    scenario.run();
    ASSERT_TRUE(scenario.ended());
    EXPECT_EQ(scenario.exitStatus(), 0);
    const ScreenImage& screen = *scenario.machine().finalScreen();
    EXPECT_EQ(screen.mode, DisplayMode::Text);
    const char* expected[] = {
        "This program must be able to bring up",
        "screen mode 12 hex VGA 640 X 480 X 16",
        "It was unable to do so. the reasons for",
        "this may be one of the following:",
        "VGA card not installed,",
        "VGA card does not support this mode,",
        "or not enough memory.",
        "",
        "Thank you for trying KROMBIX!",
    };
    for (int row = 1; row <= 9; ++row) {
        std::string line = expected[row - 1];
        EXPECT_EQ(scenario.text(row), line + blanks(80 - static_cast<int>(line.size())));
        EXPECT_EQ(scenario.colourAt(row, 1), 7);
    }
    EXPECT_EQ(scenario.text(10), blanks(80));
}

TEST(Shutdown, EscEndsAtOnceInTheTextModeWithStatusZero) {
    Scenario scenario;
    scenario.select(8).esc().type("y").run();
    ASSERT_TRUE(scenario.ended());
    EXPECT_EQ(scenario.exitStatus(), 0);
    EXPECT_EQ(scenario.machine().keysLeft(), 1u) << "nothing is asked after Esc";
    const ScreenImage& screen = *scenario.machine().finalScreen();
    EXPECT_EQ(screen.mode, DisplayMode::Text);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(scenario.text(row), blanks(80));
}

}  // namespace
}  // namespace krombix::testing
