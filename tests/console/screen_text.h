// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "machine/screen_image.h"

namespace krombix {

// The characters recorded in `count` cells of a row, from `column` on.
inline std::string cellText(const ScreenImage& screen, int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) {
        text += static_cast<char>(screen.cell(row, c).character);
    }
    return text;
}

// Whether every pixel of a cell, or of its lower half, holds `attribute`.
inline bool cellPixelsAre(const ScreenImage& screen, int row, int column, std::uint8_t attribute,
                          bool lowerHalfOnly = false) {
    const int top = (row - 1) * ScreenImage::kCellHeight + (lowerHalfOnly ? 8 : 0);
    const int left = (column - 1) * ScreenImage::kCellWidth;
    for (int y = top; y < row * ScreenImage::kCellHeight; ++y) {
        for (int x = left; x < left + ScreenImage::kCellWidth; ++x) {
            if (screen.pixel(x, y) != attribute) return false;
        }
    }
    return true;
}

}  // namespace krombix
