// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/screen_image.h"
#include "machine/vga_font.h"
#include "platform/frame/changed_blocks.h"

namespace krombix {

using Font8x16 = std::array<std::uint8_t, 256 * 16>;  // 16 rows per glyph, bit 7 leftmost

// How the 32 bits of a pixel hold its colour.
enum class PixelOrder {
    Argb32,     // one 0xAARRGGBB word, as SDL's ARGB8888 takes it
    RgbaBytes,  // bytes red, green, blue, alpha in memory, as a canvas takes it
};

// Turns the emulated adapter's screen into 32-bit pixels: the graphics mode as 640 x 480
// through the palette registers, the text mode in the text colours as 640 x 400 over black.
// Only what changed is converted again, and each conversion says which blocks it rewrote.
class FrameConverter {
public:
    static constexpr int kWidth = ScreenImage::kWidth;
    static constexpr int kHeight = ScreenImage::kHeight;
    static constexpr int kTextHeight = ScreenImage::kTextRows * ScreenImage::kCellHeight;

    explicit FrameConverter(PixelOrder order, const Font8x16& font = kVgaFont8x16);

    ChangedBlocks convert(const ScreenImage& screen, const Damage& damage);
    // The next conversion converts the whole screen.
    void forget() { converted_ = false; }

    const std::uint32_t* pixels() const { return frame_.data(); }
    int width() const { return kWidth; }
    // The rows that show the screen: all of them in graphics, the text rows in text.
    int height() const { return height_; }

private:
    static constexpr int kBlockColumns = ChangedBlocks::kColumns;
    static constexpr int kBlockRows = ChangedBlocks::kRows;

    ChangedBlocks convertGraphics(const ScreenImage& screen, const Damage& damage);
    ChangedBlocks convertWholeScreen(const ScreenImage& screen);
    ChangedBlocks convertText(const ScreenImage& screen);
    void clearBelowText();
    bool blockDiffers(const ScreenImage& screen, int blockRow, int blockColumn) const;
    void convertBlock(const ScreenImage& screen, int blockRow, int blockColumn);
    bool recolourUniformBlock(int blockRow, int blockColumn);
    std::uint16_t changedColours(const ScreenImage& screen) const;
    void loadRegisters(const ScreenImage& screen);
    std::uint32_t toPixel(Rgb6 level) const;

    PixelOrder order_;
    const Font8x16& font_;
    std::vector<std::uint32_t> frame_;
    std::array<std::uint32_t, 16> colours_{};
    // The graphics screen as last converted, and for each 8 x 16 block the attributes it holds,
    // so that a change converts only the blocks that look different.
    std::vector<std::uint8_t> convertedPixels_;
    std::array<std::uint16_t, kBlockColumns * kBlockRows> blockAttributes_{};
    int height_ = kHeight;
    bool converted_ = false;
    DisplayMode mode_ = DisplayMode::Text;
    CursorMark mark_{};
};

}  // namespace krombix
