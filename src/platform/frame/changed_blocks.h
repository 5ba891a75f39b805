// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "machine/screen_image.h"

namespace krombix {

// The rows of a frame that a conversion rewrote; none when count is 0.
struct RowSpan {
    int first = 0;
    int count = 0;
    bool operator==(const RowSpan&) const = default;
};

// A rectangle of frame pixels, `width` x `height` from (x, y).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The 8 x 16 blocks of the 640 x 480 frame that a conversion rewrote.
class ChangedBlocks {
public:
    static constexpr int kColumns = ScreenImage::kColumns;
    static constexpr int kRows = ScreenImage::kGraphicsRows;
    static constexpr int kBlockWidth = ScreenImage::kCellWidth;
    static constexpr int kBlockHeight = ScreenImage::kCellHeight;

    void add(int row, int column) { rows_[index(row)].set(index(column)); }
    void addAll();
    bool contains(int row, int column) const { return rows_[index(row)].test(index(column)); }
    bool rowHasAny(int row) const { return rows_[index(row)].any(); }
    bool empty() const;

private:
    static constexpr std::size_t index(int at) { return static_cast<std::size_t>(at); }

    std::array<std::bitset<kColumns>, kRows> rows_{};
};

// The rows the blocks cover, within the top `frameHeight` rows that are shown.
RowSpan rowSpanOf(const ChangedBlocks& blocks, int frameHeight);

// Runs of blocks along each block row, with runs of the same columns in the rows below joined
// into one rectangle.
std::vector<PixelRect> rectsOfBlocks(const ChangedBlocks& blocks);

}  // namespace krombix
