// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/entry_layout.h"

#include "console/text_grid.h"

namespace krombix {

EntryLayout::EntryLayout(TextGrid& grid)
    : grid_(grid), startColumn_(grid.column()), segmentRows_{grid.row()} {}

EntryLayout::Position EntryLayout::cellOf(std::size_t index) {
    const std::size_t place = static_cast<std::size_t>(startColumn_ - 1) + index;
    const std::size_t segment = place / TextGrid::kColumns;
    reachRow(segment);
    return {segmentRows_[segment], static_cast<int>(place % TextGrid::kColumns) + 1};
}

EntryLayout::Position EntryLayout::endOf(std::size_t length) {
    if (length == 0) return {segmentRows_.front(), startColumn_};
    const Position last = cellOf(length - 1);
    return {last.row, last.column + 1};
}

void EntryLayout::reachRow(std::size_t segment) {
    while (segmentRows_.size() <= segment) {
        grid_.placeCursor(segmentRows_.back(), TextGrid::kPastLastColumn);
        if (grid_.endLine()) {
            for (int& row : segmentRows_) {
                if (row <= grid_.lastScrollingRow()) --row;
            }
        }
        segmentRows_.push_back(grid_.row());
    }
}

}  // namespace krombix
