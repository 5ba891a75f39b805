// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame/frame_converter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace krombix {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

Damage damagedBox(int x0, int y0, int x1, int y1) {
    Damage damage;
    damage.addPixels(x0, y0, x1, y1);
    return damage;
}

std::unique_ptr<ScreenImage> graphicsScreen() {
    auto screen = std::make_unique<ScreenImage>();
    screen->mode = DisplayMode::Graphics;
    screen->rows = ScreenImage::kGraphicsRows;
    screen->registers[2] = Rgb6{63, 32, 0};
    screen->registers[5] = Rgb6{1, 2, 3};
    return screen;
}

class GraphicsFrame : public ::testing::Test {
protected:
    void setPixel(int x, int y, std::uint8_t attribute) {
        screen->pixels[ScreenImage::pixelIndex(x, y)] = attribute;
    }
    std::uint32_t shown(int x, int y) const {
        return converter.pixels()[y * FrameConverter::kWidth + x];
    }
    RowSpan convert(const Damage& damage) {
        const ChangedBlocks changed = converter.convert(*screen, damage);
        return rowSpanOf(changed, converter.height());
    }

    Font8x16 font{};
    std::unique_ptr<ScreenImage> screen = graphicsScreen();
    FrameConverter converter{PixelOrder::Argb32, font};
};

TEST_F(GraphicsFrame, ShowsEachAttributeThroughItsRegister) {
    setPixel(10, 20, 2);
    setPixel(639, 479, 5);
    EXPECT_EQ(convert(Damage{}), (RowSpan{0, 480}));
    EXPECT_EQ(converter.height(), 480);
    // 32 of 63 is 130 of 255; 1, 2, 3 are 4, 8, 12.
    EXPECT_EQ(shown(10, 20), 0xFFFF8200u);
    EXPECT_EQ(shown(639, 479), 0xFF04080Cu);
    EXPECT_EQ(shown(11, 20), kBlack);
}

TEST_F(GraphicsFrame, ConvertsOnlyTheDamagedCellsThatChanged) {
    convert(Damage{});
    setPixel(100, 50, 2);
    setPixel(200, 60, 2);  // outside the damage: the screen has not said it changed
    // The damage covers cells of rows 3 and 4 (y 32..63); only the one that changed is redone.
    EXPECT_EQ(convert(damagedBox(90, 40, 100, 50)), (RowSpan{48, 16}));
    EXPECT_EQ(shown(100, 50), 0xFFFF8200u);
    EXPECT_EQ(shown(200, 60), kBlack);
    EXPECT_EQ(convert(damagedBox(0, 0, 639, 40)), (RowSpan{}))
        << "damage that changed nothing converts nothing";

    converter.forget();
    EXPECT_EQ(convert(Damage{}), (RowSpan{0, 480})) << "forgotten, the screen is converted whole";
    EXPECT_EQ(shown(200, 60), 0xFFFF8200u);
}

TEST_F(GraphicsFrame, ARegisterChangeConvertsTheCellsShowingItsAttribute) {
    setPixel(300, 300, 2);
    setPixel(20, 20, 5);
    convert(Damage{});
    screen->registers[2] = Rgb6{0, 0, 63};
    Damage damage;
    damage.any = damage.registersChanged = true;
    EXPECT_EQ(convert(damage), (RowSpan{288, 16}));
    EXPECT_EQ(shown(300, 300), 0xFF0000FFu);
    EXPECT_EQ(shown(20, 20), 0xFF04080Cu);
    EXPECT_EQ(convert(damage), (RowSpan{})) << "set to the same colour again";
}

// The canvas reads each pixel's four bytes in memory order, whatever the machine's word order.
TEST(PixelOrder, RgbaBytesLieRedGreenBlueAlphaInMemory) {
    auto screen = graphicsScreen();
    screen->pixels[ScreenImage::pixelIndex(10, 20)] = 2;
    FrameConverter converter(PixelOrder::RgbaBytes);
    converter.convert(*screen, Damage{});

    auto bytesAt = [&](int x, int y) {
        const auto* pixel = reinterpret_cast<const std::uint8_t*>(converter.pixels() +
                                                                  ScreenImage::pixelIndex(x, y));
        return std::vector<int>(pixel, pixel + 4);
    };
    EXPECT_EQ(bytesAt(10, 20), (std::vector<int>{255, 130, 0, 255}));
    EXPECT_EQ(bytesAt(11, 20), (std::vector<int>{0, 0, 0, 255}));
}

TEST(TextFrame, DrawsTheCellGlyphInItsColours) {
    Font8x16 font{};
    font['A' * 16 + 0] = 0x80;  // leftmost pixel of the top line
    font['A' * 16 + 15] = 0x01;
    auto screen = std::make_unique<ScreenImage>();
    screen->cells[ScreenImage::cellIndex(2, 3)] = Cell{'A', 0x1E};  // yellow on blue
    FrameConverter converter(PixelOrder::Argb32, font);

    const ChangedBlocks changed = converter.convert(*screen, Damage{});
    EXPECT_EQ(rowSpanOf(changed, converter.height()), (RowSpan{0, 400}));
    EXPECT_EQ(converter.height(), 400);
    auto shown = [&](int x, int y) { return converter.pixels()[y * FrameConverter::kWidth + x]; };
    const std::uint32_t yellow = 0xFFFFFF55u, blue = 0xFF0000AAu;
    EXPECT_EQ(shown(16, 16), yellow);
    EXPECT_EQ(shown(17, 16), blue);
    EXPECT_EQ(shown(23, 31), yellow);
    EXPECT_EQ(shown(22, 31), blue);
    EXPECT_EQ(shown(15, 16), kBlack);  // the blank cell beside it
}

// Leaving the graphics mode, the rows below the text are rewritten black, and said to be.
TEST(TextFrame, AfterGraphicsTheRowsBelowTheTextTurnBlack) {
    auto screen = graphicsScreen();
    screen->pixels.fill(2);
    FrameConverter converter(PixelOrder::Argb32);
    converter.convert(*screen, Damage{});

    screen->mode = DisplayMode::Text;
    screen->rows = ScreenImage::kTextRows;
    Damage damage;
    damage.modeChanged = true;
    damage.addPixels(0, 0, 639, 479);
    const ChangedBlocks changed = converter.convert(*screen, damage);
    EXPECT_EQ(rectsOfBlocks(changed), (std::vector<PixelRect>{{0, 0, 640, 480}}));
    EXPECT_EQ(rowSpanOf(changed, converter.height()), (RowSpan{0, 400}));
    EXPECT_EQ(converter.pixels()[ScreenImage::pixelIndex(100, 450)], kBlack);
}

}  // namespace
}  // namespace krombix
