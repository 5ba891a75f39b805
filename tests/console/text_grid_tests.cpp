// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/text_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_text.h"
#include "console/vga_display.h"
#include "platform/headless/headless_machine.h"
#include "services/failure.h"

namespace krombix {
namespace {

class GraphicsGrid : public ::testing::Test {
protected:
    GraphicsGrid() {
        display.setMode(12);
        grid.resetForMode();
    }

    const ScreenImage& screen() const { return display.screen(); }
    void expectCursorAt(int row, int column) const {
        EXPECT_EQ(grid.row(), row);
        EXPECT_EQ(grid.column(), column);
    }

    HeadlessMachine machine;
    VgaDisplay display{machine};
    TextGrid grid{display};
};

TEST_F(GraphicsGrid, NumberItemThatDoesNotFitStartsOnTheNextRow) {
    grid.moveCursor(4, 70);
    grid.printNumber(1.0f / 63.0f);  // " 1.587302E-02 ": 14 characters, 11 left
    EXPECT_EQ(cellText(screen(), 4, 70, 11), std::string(11, ' '));
    EXPECT_EQ(cellText(screen(), 5, 1, 14), " 1.587302E-02 ");
    expectCursorAt(5, 15);

    grid.moveCursor(7, 1);
    grid.printNumber(1.0f / 63.0f);
    EXPECT_EQ(cellText(screen(), 7, 1, 14), " 1.587302E-02 ");

    grid.moveCursor(9, 67);  // exactly 14 left: fits
    grid.printNumber(1.0f / 63.0f);
    EXPECT_EQ(cellText(screen(), 9, 67, 14), " 1.587302E-02 ");
    expectCursorAt(9, 81);
}

TEST_F(GraphicsGrid, NumbersPrintedInARowStandTwoBlanksApart) {
    grid.moveCursor(10, 56);
    grid.printNumber(std::int16_t{255});
    grid.printNumber(std::int16_t{128});
    grid.printNumberLine(std::int16_t{0});
    EXPECT_EQ(cellText(screen(), 10, 56, 13), " 255  128  0 ");
    expectCursorAt(11, 1);
}

TEST_F(GraphicsGrid, TextRunsOnPastColumn80) {
    grid.printItem(std::string(80, 'a'));
    expectCursorAt(1, 81);
    grid.endLine();
    expectCursorAt(2, 1);

    grid.moveCursor(5, 1);
    grid.printItem(std::string(80, 'b') + "c");
    EXPECT_EQ(cellText(screen(), 6, 1, 1), "c");
    expectCursorAt(6, 2);

    grid.moveCursor(8, 75);  // a text longer than the rest of the row moves first, then runs on
    grid.printLine(std::string(85, 'd'));
    EXPECT_EQ(cellText(screen(), 8, 75, 6), "      ");
    EXPECT_EQ(cellText(screen(), 9, 1, 80), std::string(80, 'd'));
    EXPECT_EQ(cellText(screen(), 10, 1, 6), "ddddd ");
    expectCursorAt(11, 1);
}

TEST_F(GraphicsGrid, EmptyLineOnlyEndsTheLine) {
    grid.moveCursor(3, 40);
    grid.printLine("");
    expectCursorAt(4, 1);
    EXPECT_EQ(cellText(screen(), 3, 1, 80), std::string(80, ' '));
}

TEST_F(GraphicsGrid, LineEndOnTheLastScrollingRowScrollsRows1To29AndKeepsRow30) {
    for (int row = 1; row <= 30; ++row) {
        grid.moveCursor(row, 1);
        grid.printItem("row" + std::to_string(row));
    }
    grid.moveCursor(29, 10);
    EXPECT_TRUE(grid.endLine());
    expectCursorAt(29, 1);
    EXPECT_EQ(cellText(screen(), 1, 1, 4), "row2");
    EXPECT_EQ(cellText(screen(), 28, 1, 5), "row29");
    EXPECT_EQ(cellText(screen(), 29, 1, 5), "     ");
    EXPECT_EQ(cellText(screen(), 30, 1, 5), "row30");
    EXPECT_TRUE(cellPixelsAre(screen(), 29, 1, 0));
    EXPECT_FALSE(cellPixelsAre(screen(), 30, 1, 0));

    grid.moveCursor(30, 1);  // the bottom row scrolls the area too, and never moves itself
    grid.printLine("last");
    expectCursorAt(29, 1);
    EXPECT_EQ(cellText(screen(), 30, 1, 5), "last0");
    EXPECT_EQ(cellText(screen(), 27, 1, 5), "row29");
}

TEST_F(GraphicsGrid, ModeRowsDecideTheScrollingArea) {
    display.setMode(0);
    grid.resetForMode();
    EXPECT_EQ(grid.height(), 25);
    EXPECT_EQ(grid.textColour(), 7);
    grid.moveCursor(25, 1);
    grid.printItem("bottom");
    grid.moveCursor(1, 1);
    grid.printItem("top");
    grid.moveCursor(24, 1);
    EXPECT_TRUE(grid.endLine());
    EXPECT_EQ(cellText(screen(), 1, 1, 3), "   ");
    EXPECT_EQ(cellText(screen(), 25, 1, 6), "bottom");
    expectCursorAt(24, 1);
}

TEST_F(GraphicsGrid, CursorMovesOnlyInsideTheGrid) {
    grid.moveCursor(30, 1);
    expectCursorAt(30, 1);
    grid.moveCursor(12, 80);
    expectCursorAt(12, 80);
    struct Position {
        int row, column;
    };
    for (Position bad : {Position{31, 1}, Position{0, 5}, Position{5, 81}, Position{5, 0},
                         Position{-1, 1}, Position{5, -80}}) {
        try {
            grid.moveCursor(bad.row, bad.column);
            ADD_FAILURE() << bad.row << ", " << bad.column << " accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, 5);
        }
        expectCursorAt(12, 80);
    }
}

TEST_F(GraphicsGrid, TextColourIsAnAttribute) {
    EXPECT_EQ(grid.textColour(), 15);
    grid.setTextColour(0);
    EXPECT_EQ(grid.textColour(), 0);
    for (int bad : {16, -1, 255}) {
        EXPECT_THROW(grid.setTextColour(bad), Failure);
        EXPECT_EQ(grid.textColour(), 0);
    }
    grid.setTextColour(10);
    grid.printItem("A");
    EXPECT_EQ(screen().cell(1, 1), (Cell{'A', 10}));
}

TEST_F(GraphicsGrid, PrintingBlanksErases) {
    display.fillBox(0, 16 * 4, 639, 16 * 5 - 1, 2);  // row 5 painted
    grid.moveCursor(5, 3);
    grid.printItem("   ");
    EXPECT_TRUE(cellPixelsAre(screen(), 5, 3, 0));
    EXPECT_TRUE(cellPixelsAre(screen(), 5, 5, 0));
    EXPECT_TRUE(cellPixelsAre(screen(), 5, 2, 2));
    EXPECT_TRUE(cellPixelsAre(screen(), 5, 6, 2));
}

TEST_F(GraphicsGrid, ClearScreenHomesTheCursorAndKeepsTheColour) {
    grid.setTextColour(9);
    grid.moveCursor(20, 20);
    grid.printItem("x");
    grid.clearScreen();
    expectCursorAt(1, 1);
    EXPECT_EQ(grid.textColour(), 9);
    EXPECT_EQ(cellText(screen(), 20, 20, 1), " ");
    EXPECT_TRUE(cellPixelsAre(screen(), 20, 20, 0));
}

}  // namespace
}  // namespace krombix
