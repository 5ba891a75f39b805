#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen_image.h"

namespace krombix {

using Font8x16 = std::array<std::uint8_t, 256 * 16>;  // 16 rows per glyph, bit 7 leftmost

// The rows of the frame that a conversion rewrote; none when count is 0.
struct RowSpan {
    int first = 0;
    int count = 0;
    bool operator==(const RowSpan&) const = default;
};

// Turns the emulated adapter's screen into 32-bit pixels (0xAARRGGBB): the graphics mode as
// 640 x 480 through the palette registers, the text mode as 640 x 400 in the text colours.
// Only what changed is converted again.
class FrameConverter {
public:
    static constexpr int kWidth = ScreenImage::kWidth;
    static constexpr int kTextHeight = ScreenImage::kTextRows * ScreenImage::kCellHeight;

    explicit FrameConverter(const Font8x16& font);

    RowSpan convert(const ScreenImage& screen, const Damage& damage);

    const std::uint32_t* pixels() const { return frame_.data(); }
    int width() const { return kWidth; }
    int height() const { return height_; }

private:
    static constexpr int kBlockColumns = ScreenImage::kColumns;
    static constexpr int kBlockRows = ScreenImage::kGraphicsRows;

    RowSpan convertGraphics(const ScreenImage& screen, const Damage& damage);
    RowSpan convertWholeScreen(const ScreenImage& screen);
    RowSpan convertText(const ScreenImage& screen);
    bool blockDiffers(const ScreenImage& screen, int blockRow, int blockColumn) const;
    void convertBlock(const ScreenImage& screen, int blockRow, int blockColumn);
    bool recolourUniformBlock(int blockRow, int blockColumn);
    std::uint16_t changedColours(const ScreenImage& screen) const;
    void loadRegisters(const ScreenImage& screen);

    const Font8x16& font_;
    std::vector<std::uint32_t> frame_;
    std::array<std::uint32_t, 16> colours_{};
    // The graphics screen as last converted, and for each 8 x 16 block the attributes it holds,
    // so that a change converts only the blocks that look different.
    std::vector<std::uint8_t> convertedPixels_;
    std::array<std::uint16_t, kBlockColumns * kBlockRows> blockAttributes_{};
    int height_ = ScreenImage::kHeight;
    bool converted_ = false;
    DisplayMode mode_ = DisplayMode::Text;
    CursorMark mark_{};
};

}  // namespace krombix
