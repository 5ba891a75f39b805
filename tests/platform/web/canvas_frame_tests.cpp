// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/canvas_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/krombix.h"
#include "machine/vga_font.h"
#include "platform/headless/headless_machine.h"

namespace krombix {
namespace {

using Canvas = std::vector<std::uint8_t>;
constexpr int kStride = CanvasFrame::kWidth * CanvasFrame::kBytesPerPixel;

// What the canvas must show for a graphics screen: each pixel through its palette register.
Canvas expectedGraphics(const ScreenImage& screen) {
    Canvas canvas;
    for (int y = 0; y < ScreenImage::kHeight; ++y) {
        for (int x = 0; x < ScreenImage::kWidth; ++x) {
            const Rgb6& level = screen.registers[screen.pixel(x, y) & 15];
            canvas.insert(canvas.end(), {toScreenLevel(level.red), toScreenLevel(level.green),
                                         toScreenLevel(level.blue), 255});
        }
    }
    return canvas;
}

// The page copies only the rectangle that an update names onto the canvas.
void copyRect(const CanvasFrame& frame, const std::optional<PixelRect>& changed, Canvas& canvas) {
    if (!changed) return;
    const PixelRect& rect = *changed;
    ASSERT_GE(rect.x, 0);
    ASSERT_GE(rect.y, 0);
    ASSERT_LE(rect.x + rect.width, CanvasFrame::kWidth);
    ASSERT_LE(rect.y + rect.height, CanvasFrame::kHeight);
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y * kStride + rect.x * 4);
        std::copy_n(frame.rgba() + at, rect.width * 4, canvas.begin() + static_cast<long>(at));
    }
}

int area(const std::optional<PixelRect>& rect) {
    return rect ? rect->width * rect->height : 0;
}

// The editor's own frames, each drawn from the damage alone, give the canvas the screen exactly:
// start-up, stepping (the colour window's register), the menu bar, line entry with its mark.
TEST(CanvasFrame, DrawnOnlyWhereChangedTheCanvasEqualsEveryFrameOfTheEditor) {
    HeadlessMachine machine;
    // A key a second apart, so that the editor shows the screen before each.
    const Key up = extendedKey(scan::kUp), down = extendedKey(scan::kDown);
    const Key right = extendedKey(scan::kRight), enter = ordinaryKey(13);
    const std::vector<Key> keys = {up,
                                   up,
                                   right,
                                   up,
                                   down,
                                   right,
                                   right,
                                   right,
                                   right,
                                   enter,
                                   ordinaryKey('0'),
                                   ordinaryKey('.'),
                                   ordinaryKey('5'),
                                   enter};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        machine.pressKeyAt(keys[i], std::chrono::seconds(static_cast<int>(i) + 1));
    }
    CanvasFrame frame;
    Canvas canvas(static_cast<std::size_t>(kStride * CanvasFrame::kHeight), 0);
    int presents = 0, partial = 0;
    machine.setPresentObserver([&](const ScreenImage& screen, const Damage& damage) {
        const std::optional<PixelRect> changed = frame.update(screen, damage);
        copyRect(frame, changed, canvas);
        ASSERT_TRUE(canvas == expectedGraphics(screen)) << "present " << presents;
        ++presents;
        if (area(changed) < CanvasFrame::kWidth * CanvasFrame::kHeight / 2) ++partial;
    });
    try {
        runKrombix(machine);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_GT(presents, 12);
    EXPECT_GE(partial, presents - 1);
}

class GraphicsScreen : public ::testing::Test {
protected:
    GraphicsScreen() {
        screen->mode = DisplayMode::Graphics;
        screen->rows = ScreenImage::kGraphicsRows;
        screen->registers = kStandardRegisters;
        frame.update(*screen, wholeScreen());
    }
    static Damage wholeScreen() {
        Damage damage;
        damage.modeChanged = true;
        damage.addPixels(0, 0, ScreenImage::kWidth - 1, ScreenImage::kHeight - 1);
        return damage;
    }
    void paint(int x0, int y0, int x1, int y1, std::uint8_t attribute) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                screen->pixels[ScreenImage::pixelIndex(x, y)] = attribute;
        }
    }

    std::unique_ptr<ScreenImage> screen = std::make_unique<ScreenImage>();
    CanvasFrame frame;
};

TEST_F(GraphicsScreen, ARegisterChangeRedrawsOnlyTheBlocksShowingItsAttribute) {
    paint(16, 32, 39, 63, 2);  // three blocks wide, two high
    Damage damage;
    damage.addPixels(16, 32, 39, 63);
    frame.update(*screen, damage);

    screen->registers[2] = Rgb6{63, 0, 63};
    Damage recolour;
    recolour.any = recolour.registersChanged = true;
    EXPECT_EQ(frame.update(*screen, recolour), (PixelRect{16, 32, 24, 32}));
    const std::uint8_t* pixel = frame.rgba() + 40 * kStride + 20 * 4;
    EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}),
              (std::vector<int>{255, 0, 255, 255}));
}

TEST_F(GraphicsScreen, DamageWithoutVisibleChangeRedrawsNothing) {
    Damage damage;
    damage.addPixels(0, 0, 200, 200);
    EXPECT_FALSE(frame.update(*screen, damage));
}

TEST_F(GraphicsScreen, ChangesApartAreDrawnInOneRectangleAroundThem) {
    paint(100, 40, 100, 40, 15);
    paint(300, 200, 300, 200, 15);
    Damage damage;
    damage.addPixels(0, 0, 639, 479);
    EXPECT_EQ(frame.update(*screen, damage), (PixelRect{96, 32, 208, 176}));
}

TEST(CanvasFrameText, DrawsTheCellsInTheTextColoursAndBlackBelowTheTwentyFiveRows) {
    auto screen = std::make_unique<ScreenImage>();
    screen->cells[ScreenImage::cellIndex(1, 1)] = Cell{219, 0x1E};  // full block, yellow on blue
    screen->cursorMark = CursorMark{true, 1, 2, true, 15};
    CanvasFrame frame;
    Damage damage;
    damage.any = damage.modeChanged = true;
    frame.update(*screen, damage);

    auto level = [&](int x, int y) {
        const std::uint8_t* p = frame.rgba() + y * kStride + x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    ASSERT_EQ(kVgaFont8x16[219 * 16 + 8], 0xFF);
    EXPECT_EQ(level(3, 8), (std::vector<int>{255, 255, 85}));        // the glyph in yellow
    EXPECT_EQ(level(8 + 3, 2), (std::vector<int>{0, 0, 0}));         // above the insert mark
    EXPECT_EQ(level(8 + 3, 12), (std::vector<int>{255, 255, 255}));  // the lower-half mark
    EXPECT_EQ(level(100, 450), (std::vector<int>{0, 0, 0}));
}

}  // namespace
}  // namespace krombix
