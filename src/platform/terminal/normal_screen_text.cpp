// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/normal_screen_text.h"

#include <algorithm>

#include "platform/terminal/terminal_glyphs.h"

namespace krombix {

namespace {

bool isBlank(std::uint8_t code) {
    return code == 0 || code == ' ' || code == 255;
}

int lastNonBlankColumn(const ScreenImage& screen, int row) {
    for (int column = ScreenImage::kColumns; column >= 1; --column) {
        if (!isBlank(screen.cell(row, column).character)) return column;
    }
    return 0;
}

}  // namespace

std::string normalScreenText(const ScreenImage& screen) {
    if (screen.mode != DisplayMode::Text) return {};
    const int rows = std::clamp(screen.rows, 0, ScreenImage::kMaxRows);
    int lastRow = rows;
    while (lastRow > 0 && lastNonBlankColumn(screen, lastRow) == 0) --lastRow;

    std::string text;
    for (int row = 1; row <= lastRow; ++row) {
        const int end = lastNonBlankColumn(screen, row);
        for (int column = 1; column <= end; ++column) {
            text += cellGlyphUtf8(screen.cell(row, column).character);
        }
        text += '\n';
    }
    return text;
}

}  // namespace krombix
