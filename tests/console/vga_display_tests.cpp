// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/vga_display.h"

#include <gtest/gtest.h>

#include "console/screen_text.h"
#include "machine/vga_font.h"
#include "platform/headless/headless_machine.h"
#include "services/failure.h"

namespace krombix {
namespace {

int failureNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

class GraphicsDisplay : public ::testing::Test {
protected:
    GraphicsDisplay() { display.setMode(12); }

    int pixelsOf(std::uint8_t attribute) const {
        int count = 0;
        for (auto pixel : display.screen().pixels) count += pixel == attribute;
        return count;
    }

    HeadlessMachine machine;
    VgaDisplay display{machine};
};

TEST_F(GraphicsDisplay, SwitchSetsTheRegisterTableAndAnEmptyScreen) {
    const Rgb6 expected[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                               {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                               {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                               {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    display.setPaletteRegister(2, 4144959);
    display.fillBox(0, 0, 639, 479, 9);
    display.setMode(12);

    const ScreenImage& screen = display.screen();
    EXPECT_EQ(screen.mode, DisplayMode::Graphics);
    EXPECT_EQ(screen.rows, 30);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(screen.registers[k], expected[k]) << "attribute " << k;
    EXPECT_EQ(pixelsOf(0), ScreenImage::kWidth * ScreenImage::kHeight);
    EXPECT_TRUE(display.damage().modeChanged);
    EXPECT_TRUE(display.damage().registersChanged);
}

TEST_F(GraphicsDisplay, PaletteRegisterTakesOnlyTheThreeColourFields) {
    display.setPaletteRegister(2, 4144959);
    EXPECT_EQ(display.screen().registers[2], (Rgb6{63, 63, 63}));
    display.setPaletteRegister(2, 0x030201);
    EXPECT_EQ(display.screen().registers[2], (Rgb6{1, 2, 3}));
    display.setPaletteRegister(2, 0);
    EXPECT_EQ(display.screen().registers[2], (Rgb6{0, 0, 0}));

    display.setPaletteRegister(2, 0x030201);
    display.setPaletteRegister(2, -1);
    display.setPaletteRegister(99, -1);
    EXPECT_EQ(display.screen().registers[2], (Rgb6{1, 2, 3}));

    struct Refused {
        int attribute;
        std::int32_t value;
    };
    for (Refused refused : {Refused{2, 64}, Refused{2, -2}, Refused{2, 0x4000},
                            Refused{2, 0x400000}, Refused{16, 0}, Refused{-1, 0}}) {
        EXPECT_EQ(
            failureNumberOf([&] { display.setPaletteRegister(refused.attribute, refused.value); }),
            5)
            << refused.attribute << ", " << refused.value;
    }
    EXPECT_EQ(display.screen().registers[2], (Rgb6{1, 2, 3}));
}

TEST_F(GraphicsDisplay, FillBoxTakesEitherCornerFirst) {
    display.fillBox(129, 132, 6, 9, 2);
    const ScreenImage reversed = display.screen();
    display.setMode(12);
    display.fillBox(6, 9, 129, 132, 2);

    EXPECT_EQ(display.screen().pixels, reversed.pixels);
    EXPECT_EQ(pixelsOf(2), 124 * 124);
    for (int y = 9; y <= 132; ++y) {
        EXPECT_EQ(display.screen().pixel(5, y), 0);
        EXPECT_EQ(display.screen().pixel(6, y), 2);
        EXPECT_EQ(display.screen().pixel(129, y), 2);
        EXPECT_EQ(display.screen().pixel(130, y), 0);
    }
    EXPECT_EQ(display.screen().pixel(6, 8), 0);
    EXPECT_EQ(display.screen().pixel(6, 133), 0);
}

TEST_F(GraphicsDisplay, FillBoxIsClippedToTheScreen) {
    display.fillBox(-20, -20, 3, 1, 4);
    display.fillBox(700, 10, 650, 20, 5);
    display.fillBox(630, 470, 1000, 1000, 6);
    EXPECT_EQ(pixelsOf(4), 4 * 2);
    EXPECT_EQ(pixelsOf(5), 0);
    EXPECT_EQ(pixelsOf(6), 10 * 10);
    EXPECT_EQ(failureNumberOf([&] { display.fillBox(0, 0, 1, 1, 16); }), 5);
}

TEST(VgaDisplayModes, GraphicsModeMissingFailsAndKeepsTheTextScreen) {
    HeadlessMachine machine(false);
    VgaDisplay display(machine);
    display.setMode(0);
    display.writeCell(3, 4, 'Q', 7);

    EXPECT_EQ(failureNumberOf([&] { display.setMode(12); }), 5);
    EXPECT_EQ(display.screen().mode, DisplayMode::Text);
    EXPECT_EQ(display.screen().rows, 25);
    EXPECT_EQ(display.screen().cell(3, 4), (Cell{'Q', 7}));
}

TEST(VgaDisplayModes, UnknownModeFailsAndTextModeClearsToGreyBlanks) {
    HeadlessMachine machine;
    VgaDisplay display(machine);
    display.setMode(12);
    display.writeCell(1, 1, 'A', 15);
    EXPECT_EQ(failureNumberOf([&] { display.setMode(3); }), 5);
    EXPECT_EQ(display.screen().mode, DisplayMode::Graphics);

    display.setMode(0);
    EXPECT_EQ(display.screen().mode, DisplayMode::Text);
    EXPECT_EQ(display.screen().rows, 25);
    EXPECT_EQ(display.screen().cell(1, 1), (Cell{' ', 7}));
}

TEST_F(GraphicsDisplay, WrittenCellIsPaintedWhole) {
    display.fillBox(0, 0, 639, 479, 4);
    for (std::uint8_t character : {std::uint8_t{'A'}, std::uint8_t{1}, std::uint8_t{219}}) {
        display.writeCell(2, 3, character, 15);
        EXPECT_EQ(display.screen().cell(2, 3), (Cell{character, 15}));
        for (int line = 0; line < 16; ++line) {
            const std::uint8_t bits = kVgaFont8x16[character * 16u + static_cast<unsigned>(line)];
            for (int dot = 0; dot < 8; ++dot) {
                const std::uint8_t expected = (bits & (0x80 >> dot)) ? 15 : 0;
                ASSERT_EQ(display.screen().pixel(16 + dot, 16 + line), expected)
                    << "character " << int(character) << " line " << line << " dot " << dot;
            }
        }
    }
    EXPECT_EQ(display.screen().pixel(15, 16), 4);
    EXPECT_EQ(display.screen().pixel(24, 31), 4);
    EXPECT_EQ(display.screen().pixel(16, 15), 4);
    EXPECT_EQ(display.screen().pixel(16, 32), 4);
}

TEST_F(GraphicsDisplay, RewritingWhatACellShowsChangesNothingUnlessABoxCoveredIt) {
    display.writeCell(2, 2, 'A', 15);
    display.setPaletteRegister(2, 0x000300);
    display.presentTo(machine);
    display.writeCell(2, 2, 'A', 15);
    display.setPaletteRegister(2, 0x000300);
    display.fillBox(0, 0, 7, 15, 0);  // already attribute 0 there
    EXPECT_FALSE(display.damage().any) << "nothing on the screen changed";

    auto glyphPixels = [&] {
        int lit = 0;
        for (int y = 16; y < 32; ++y) {
            for (int x = 8; x < 16; ++x) lit += display.screen().pixel(x, y) == 15;
        }
        return lit;
    };
    const int lit = glyphPixels();
    display.fillBox(8, 16, 15, 31, 2);
    display.writeCell(2, 2, 'A', 15);
    EXPECT_EQ(glyphPixels(), lit) << "the cell painted whole again over the box";
    EXPECT_EQ(pixelsOf(2), 0);
}

TEST_F(GraphicsDisplay, FontHasLitPixelsWhereAGlyphNeedsThem) {
    display.writeCell(1, 1, ' ', 15);
    EXPECT_TRUE(cellPixelsAre(display.screen(), 1, 1, 0));
    display.writeCell(1, 1, 219, 15);  // the full block
    EXPECT_TRUE(cellPixelsAre(display.screen(), 1, 1, 15));
}

TEST_F(GraphicsDisplay, ScrollMovesPixelsAndCellsOfTheBandOnly) {
    for (int row = 1; row <= 4; ++row)
        display.writeCell(row, 1, static_cast<std::uint8_t>('0' + row), 10);
    display.scrollUp(1, 3);

    EXPECT_EQ(cellText(display.screen(), 1, 1, 1), "2");
    EXPECT_EQ(cellText(display.screen(), 2, 1, 1), "3");
    EXPECT_EQ(cellText(display.screen(), 3, 1, 1), " ");
    EXPECT_EQ(cellText(display.screen(), 4, 1, 1), "4");
    VgaDisplay reference(machine);
    reference.setMode(12);
    reference.writeCell(1, 1, '2', 10);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(display.screen().pixel(x, y), reference.screen().pixel(x, y));
    }
    EXPECT_TRUE(cellPixelsAre(display.screen(), 3, 1, 0));
}

TEST_F(GraphicsDisplay, CursorMarkInvertsTheCellAndIsTakenAwayFromItsCell) {
    display.writeCell(5, 5, 219, 10);  // full block: every pixel lit
    display.writeCell(5, 6, ' ', 10);

    display.showCursorMark(5, 6, false, 10);
    EXPECT_TRUE(display.screen().cursorMark.shown);
    EXPECT_TRUE(cellPixelsAre(display.screen(), 5, 6, 10));

    display.showCursorMark(5, 5, true, 10);  // moves: the old cell is repainted
    EXPECT_TRUE(cellPixelsAre(display.screen(), 5, 6, 0));
    EXPECT_TRUE(cellPixelsAre(display.screen(), 5, 5, 0, true));
    EXPECT_EQ(display.screen().pixel(32, 64), 10);  // upper half keeps the glyph
    EXPECT_TRUE(display.screen().cursorMark.lowerHalf);

    display.hideCursorMark();
    EXPECT_FALSE(display.screen().cursorMark.shown);
    EXPECT_TRUE(cellPixelsAre(display.screen(), 5, 5, 10));
}

TEST_F(GraphicsDisplay, DamageIsTheChangedRectangleAndPresentingClearsIt) {
    display.presentTo(machine);
    const int presents = machine.presentCount();
    display.presentTo(machine);
    EXPECT_EQ(machine.presentCount(), presents);

    display.writeCell(2, 3, 'x', 15);
    display.fillBox(100, 200, 101, 201, 3);
    const Damage& damage = display.damage();
    EXPECT_TRUE(damage.any);
    EXPECT_FALSE(damage.modeChanged);
    EXPECT_FALSE(damage.registersChanged);
    EXPECT_EQ(damage.x0, 16);
    EXPECT_EQ(damage.y0, 16);
    EXPECT_EQ(damage.x1, 101);
    EXPECT_EQ(damage.y1, 201);

    display.presentTo(machine);
    EXPECT_EQ(machine.presentCount(), presents + 1);
    EXPECT_FALSE(display.damage().any);

    display.setPaletteRegister(2, 5);
    EXPECT_TRUE(display.damage().any);
    EXPECT_TRUE(display.damage().registersChanged);
}

TEST(VgaDisplayModes, TextModeRecordsCellsWithoutPixels) {
    HeadlessMachine machine;
    VgaDisplay display(machine);
    display.setMode(0);
    display.writeCell(25, 80, 'z', 7);
    display.fillBox(0, 0, 639, 479, 4);
    EXPECT_EQ(display.screen().cell(25, 80), (Cell{'z', 7}));
    for (auto pixel : display.screen().pixels) ASSERT_EQ(pixel, 0);
}

}  // namespace
}  // namespace krombix
