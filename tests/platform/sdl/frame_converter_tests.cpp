/*
 * Turns small screen images, built by hand in both display modes, into 32-bit pixels and checks
 * the rows reported as converted along with single pixels. The graphics tests share one screen and
 * one converter, which remembers what it last converted. So the first convert call does the whole
 * image even with empty damage, and later calls redo only cells that are damaged and really
 * differ.
 */
#include "platform/sdl/frame_converter.h"

#include <gtest/gtest.h>

#include <memory>

namespace krombix {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

Damage damagedBox(int x0, int y0, int x1, int y1) {
    Damage damage;
    damage.addPixels(x0, y0, x1, y1);
    return damage;
}

class GraphicsFrame : public ::testing::Test {
protected:
    GraphicsFrame() {
        screen->mode = DisplayMode::Graphics;
        screen->rows = ScreenImage::kGraphicsRows;
        screen->registers[2] = Rgb6{63, 32, 0};
        screen->registers[5] = Rgb6{1, 2, 3};
    }
    void setPixel(int x, int y, std::uint8_t attribute) {
        screen->pixels[static_cast<std::size_t>(y * ScreenImage::kWidth + x)] = attribute;
    }
    std::uint32_t shown(int x, int y) const {
        return converter.pixels()[y * FrameConverter::kWidth + x];
    }

    // Stands before converter because members are built in this order and converter is built from
    // it.
    Font8x16 font{};
    std::unique_ptr<ScreenImage> screen = std::make_unique<ScreenImage>();
    FrameConverter converter{font};
};

TEST_F(GraphicsFrame, ShowsEachAttributeThroughItsRegister) {
    setPixel(10, 20, 2);
    setPixel(639, 479, 5);
    EXPECT_EQ(converter.convert(*screen, Damage{}), (RowSpan{0, 480}));
    EXPECT_EQ(converter.height(), 480);
    // 32 of 63 is 130 of 255; 1, 2, 3 are 4, 8, 12.
    EXPECT_EQ(shown(10, 20), 0xFFFF8200u);
    EXPECT_EQ(shown(639, 479), 0xFF04080Cu);
    EXPECT_EQ(shown(11, 20), kBlack);
}

TEST_F(GraphicsFrame, ConvertsOnlyTheDamagedCellsThatChanged) {
    converter.convert(*screen, Damage{});
    setPixel(100, 50, 2);
    setPixel(200, 60, 2);  // outside the damage: the screen has not said it changed
    // The damage covers cells of rows 3 and 4 (y 32..63); only the one that changed is redone.
    EXPECT_EQ(converter.convert(*screen, damagedBox(90, 40, 100, 50)), (RowSpan{48, 16}));
    EXPECT_EQ(shown(100, 50), 0xFFFF8200u);
    EXPECT_EQ(shown(200, 60), kBlack);
    // The box ends at y 40, so it reaches cell rows 0 to 2 only. The pixel still pending at (200,
    // 60) lies in row 3.
    EXPECT_EQ(converter.convert(*screen, damagedBox(0, 0, 639, 40)), (RowSpan{}))
        << "damage that changed nothing converts nothing";
}

TEST_F(GraphicsFrame, ARegisterChangeConvertsTheCellsShowingItsAttribute) {
    setPixel(300, 300, 2);
    setPixel(20, 20, 5);
    converter.convert(*screen, Damage{});
    screen->registers[2] = Rgb6{0, 0, 63};
    Damage damage;
    // Set by hand, since no pixel box is added. Pixel y 300 lies in cell row 18, which starts at
    // 18 * 16 = 288.
    damage.any = damage.registersChanged = true;
    EXPECT_EQ(converter.convert(*screen, damage), (RowSpan{288, 16}));
    EXPECT_EQ(shown(300, 300), 0xFF0000FFu);
    EXPECT_EQ(shown(20, 20), 0xFF04080Cu);
    EXPECT_EQ(converter.convert(*screen, damage), (RowSpan{})) << "set to the same colour again";
}

TEST(TextFrame, DrawsTheCellGlyphInItsColours) {
    Font8x16 font{};
    font['A' * 16 + 0] = 0x80;  // leftmost pixel of the top line
    font['A' * 16 + 15] = 0x01;
    auto screen = std::make_unique<ScreenImage>();
    screen->cells[1 * ScreenImage::kColumns + 2] = Cell{'A', 0x1E};  // yellow on blue
    FrameConverter converter(font);

    EXPECT_EQ(converter.convert(*screen, Damage{}), (RowSpan{0, 400}));
    EXPECT_EQ(converter.height(), 400);
    auto shown = [&](int x, int y) { return converter.pixels()[y * FrameConverter::kWidth + x]; };
    const std::uint32_t yellow = 0xFFFFFF55u, blue = 0xFF0000AAu;
    EXPECT_EQ(shown(16, 16), yellow);
    EXPECT_EQ(shown(17, 16), blue);
    EXPECT_EQ(shown(23, 31), yellow);
    EXPECT_EQ(shown(22, 31), blue);
    EXPECT_EQ(shown(15, 16), kBlack);  // the blank cell beside it
}

}  // namespace
}  // namespace krombix
