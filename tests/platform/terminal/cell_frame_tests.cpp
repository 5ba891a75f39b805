// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/cell_frame.h"

#include <gtest/gtest.h>

#include <memory>

namespace krombix {
namespace {

class FrameUpdate : public ::testing::Test {
protected:
    FrameUpdate() {
        screen->mode = DisplayMode::Graphics;
        screen->rows = ScreenImage::kGraphicsRows;
        screen->registers = kStandardRegisters;
        frame = composeFrame(*screen);
    }
    void writeCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
        screen->cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)] =
            Cell{character, attribute};
        damage.addPixels((column - 1) * 8, (row - 1) * 16, column * 8 - 1, row * 16 - 1);
    }
    void fillBox(int x0, int y0, int x1, int y1, std::uint8_t attribute) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                screen->pixels[static_cast<std::size_t>(y * 640 + x)] = attribute;
        }
        damage.addPixels(x0, y0, x1, y1);
    }
    // The frame brought up to date must be the frame composed afresh.
    void expectUpToDate() {
        updateFrame(frame, *screen, damage);
        damage.clear();
        EXPECT_EQ(frame, composeFrame(*screen));
    }

    std::unique_ptr<ScreenImage> screen = std::make_unique<ScreenImage>();
    CellFrame frame;
    Damage damage;
};

TEST_F(FrameUpdate, FollowsCellsBoxesRegistersAndTheMark) {
    fillBox(6, 9, 129, 132, 2);
    writeCell(4, 28, '7', 10);
    expectUpToDate();

    screen->registers[2] = Rgb6{63, 0, 0};  // the window's colour, with no pixel damaged
    damage.any = damage.registersChanged = true;
    expectUpToDate();
    EXPECT_EQ(frame.at(5, 5).background, (TerminalColour{255, 0, 0}));

    screen->cursorMark = CursorMark{true, 16, 32, false, 10};
    damage.addPixels(31 * 8, 15 * 16, 32 * 8 - 1, 16 * 16 - 1);
    expectUpToDate();
    screen->cursorMark = CursorMark{true, 16, 33, true, 10};  // moved, nothing else damaged
    expectUpToDate();
    screen->cursorMark = CursorMark{};
    expectUpToDate();

    screen->registers[10] = Rgb6{0, 0, 63};
    damage.any = damage.registersChanged = true;
    expectUpToDate();
    EXPECT_EQ(frame.at(4, 28).foreground, (TerminalColour{0, 0, 255}));
}

TEST_F(FrameUpdate, AModeSwitchComposesTheWholeFrame) {
    screen->mode = DisplayMode::Text;
    screen->rows = ScreenImage::kTextRows;
    damage.any = damage.modeChanged = true;
    expectUpToDate();
    EXPECT_EQ(frame.rows, 25);
}

}  // namespace
}  // namespace krombix
