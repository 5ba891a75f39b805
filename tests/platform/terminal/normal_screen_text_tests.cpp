// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/normal_screen_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace krombix {
namespace {

// Builds text screens in memory and checks which of their rows are kept as plain UTF-8 lines. A
// new screen's cells count as blank.
std::unique_ptr<ScreenImage> textScreen() {
    auto screen = std::make_unique<ScreenImage>();
    screen->mode = DisplayMode::Text;
    screen->rows = ScreenImage::kTextRows;
    return screen;
}

void print(ScreenImage& screen, int row, std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Rows count from 1, so row 3 starts at cell 2 * kColumns.
        screen.cells[static_cast<std::size_t>((row - 1) * ScreenImage::kColumns) + index] =
            Cell{static_cast<std::uint8_t>(text[index]), 7};
    }
}

TEST(NormalScreenTextTest, KeepsRowsUpToTheLastTextWithBlankRowsBetween) {
    auto screen = textScreen();
    // The spaces at the end are dropped, and row 2, never printed, becomes the empty line.
    print(*screen, 1, "or not enough memory.   ");
    print(*screen, 3, "Thank you for trying KROMBIX!");
    print(*screen, 4, "\xb3 \x01");
    EXPECT_EQ(
        normalScreenText(*screen),
        "or not enough memory.\n\nThank you for trying KROMBIX!\n\xe2\x94\x82 \xe2\x98\xba\n");
}

TEST(NormalScreenTextTest, BlankOrGraphicsScreenLeavesNothing) {
    EXPECT_EQ(normalScreenText(*textScreen()), "");
    auto screen = textScreen();
    print(*screen, 1, "frame");
    // The cells still hold the text; the mode alone makes the result empty.
    screen->mode = DisplayMode::Graphics;
    EXPECT_EQ(normalScreenText(*screen), "");
}

}  // namespace
}  // namespace krombix
