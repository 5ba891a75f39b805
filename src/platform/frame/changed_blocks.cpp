// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame/changed_blocks.h"

#include <algorithm>

namespace krombix {

void ChangedBlocks::addAll() {
    for (auto& row : rows_) row.set();
}

bool ChangedBlocks::empty() const {
    return std::none_of(rows_.begin(), rows_.end(), [](const auto& row) { return row.any(); });
}

RowSpan rowSpanOf(const ChangedBlocks& blocks, int frameHeight) {
    int top = ChangedBlocks::kRows, bottom = -1;
    for (int row = 0; row < ChangedBlocks::kRows; ++row) {
        if (!blocks.rowHasAny(row)) continue;
        top = std::min(top, row);
        bottom = row;
    }
    const int first = top * ChangedBlocks::kBlockHeight;
    const int end = std::min((bottom + 1) * ChangedBlocks::kBlockHeight, frameHeight);
    if (end <= first) return {};
    return {first, end - first};
}

namespace {

std::vector<PixelRect> runsAlong(const ChangedBlocks& blocks, int row) {
    std::vector<PixelRect> runs;
    for (int column = 0; column < ChangedBlocks::kColumns;) {
        if (!blocks.contains(row, column)) {
            ++column;
            continue;
        }
        int end = column;
        while (end < ChangedBlocks::kColumns && blocks.contains(row, end)) ++end;
        runs.push_back({column * ChangedBlocks::kBlockWidth, row * ChangedBlocks::kBlockHeight,
                        (end - column) * ChangedBlocks::kBlockWidth, ChangedBlocks::kBlockHeight});
        column = end;
    }
    return runs;
}

}  // namespace

std::vector<PixelRect> rectsOfBlocks(const ChangedBlocks& blocks) {
    std::vector<PixelRect> rects;
    std::vector<PixelRect> open;  // rectangles that reached the row above
    for (int row = 0; row < ChangedBlocks::kRows; ++row) {
        std::vector<PixelRect> stillOpen;
        for (PixelRect run : runsAlong(blocks, row)) {
            auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& r) {
                return r.x == run.x && r.width == run.width;
            });
            if (above != open.end()) {
                run.y = above->y;
                run.height += above->height;
                open.erase(above);
            }
            stillOpen.push_back(run);
        }
        rects.insert(rects.end(), open.begin(), open.end());
        open = std::move(stillOpen);
    }
    rects.insert(rects.end(), open.begin(), open.end());
    return rects;
}

}  // namespace krombix
