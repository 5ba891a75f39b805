// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "machine/screen_image.h"
#include "platform/frame/changed_blocks.h"
#include "platform/frame/frame_converter.h"

namespace krombix {

// The screen as the canvas holds it: 640 x 480 pixels of 8-bit red, green, blue and alpha, in
// that byte order, each pixel the screen level of its palette register. The text mode fills the
// top 400 rows in the text colours and leaves the rest black. Only the 8 x 16 blocks that look
// different are converted again, and `update` says which part of the canvas to redraw: one
// rectangle around them all, since each draw on a canvas costs more than the pixels it copies.
class CanvasFrame {
public:
    static constexpr int kWidth = FrameConverter::kWidth;
    static constexpr int kHeight = FrameConverter::kHeight;
    static constexpr int kBytesPerPixel = 4;

    std::optional<PixelRect> update(const ScreenImage& screen, const Damage& damage) {
        return boundsOf(rectsOfBlocks(converter_.convert(screen, damage)));
    }
    // The next update converts and redraws the whole screen.
    void forget() { converter_.forget(); }

    const std::uint8_t* rgba() const {
        return reinterpret_cast<const std::uint8_t*>(converter_.pixels());
    }

private:
    static std::optional<PixelRect> boundsOf(const std::vector<PixelRect>& rects) {
        if (rects.empty()) return std::nullopt;
        int left = kWidth, top = kHeight, right = 0, bottom = 0;
        for (const PixelRect& rect : rects) {
            left = std::min(left, rect.x);
            top = std::min(top, rect.y);
            right = std::max(right, rect.x + rect.width);
            bottom = std::max(bottom, rect.y + rect.height);
        }
        return PixelRect{left, top, right - left, bottom - top};
    }

    FrameConverter converter_{PixelOrder::RgbaBytes};
};

}  // namespace krombix
