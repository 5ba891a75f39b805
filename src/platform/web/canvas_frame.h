#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen_image.h"

namespace krombix {

// A rectangle of canvas pixels, `width` x `height` from (x, y).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The screen as the canvas holds it: 640 x 480 pixels of 8-bit red, green, blue and alpha, in
// that byte order, each pixel the screen level of its palette register. The text mode fills the
// top 400 rows in the text colours and leaves the rest black. Only the 8 x 16 blocks that look
// different are converted again, and `update` says which parts of the canvas to redraw.
class CanvasFrame {
public:
    static constexpr int kWidth = ScreenImage::kWidth;
    static constexpr int kHeight = ScreenImage::kHeight;
    static constexpr int kBytesPerPixel = 4;

    CanvasFrame();

    std::vector<PixelRect> update(const ScreenImage& screen, const Damage& damage);
    // The next update converts and redraws the whole screen.
    void forget() { converted_ = false; }

    const std::uint8_t* rgba() const { return rgba_.data(); }

private:
    static constexpr int kBlockColumns = ScreenImage::kColumns;
    static constexpr int kBlockRows = ScreenImage::kGraphicsRows;
    using BlockRow = std::array<bool, kBlockColumns>;

    std::vector<PixelRect> updateGraphics(const ScreenImage& screen, const Damage& damage);
    std::vector<PixelRect> convertText(const ScreenImage& screen);
    std::vector<PixelRect> convertWholeGraphics(const ScreenImage& screen);
    bool blockDiffers(const ScreenImage& screen, int blockRow, int blockColumn) const;
    void convertBlock(const ScreenImage& screen, int blockRow, int blockColumn);
    void loadColours(const ScreenImage& screen);
    std::uint16_t changedColours(const ScreenImage& screen) const;
    void setPixel(int x, int y, std::uint32_t colour);

    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint8_t> convertedPixels_;
    std::array<std::uint16_t, kBlockColumns * kBlockRows> blockAttributes_{};
    std::array<std::uint32_t, 16> colours_{};  // 0xRRGGBB
    bool converted_ = false;
    DisplayMode mode_ = DisplayMode::Text;
};

}  // namespace krombix
