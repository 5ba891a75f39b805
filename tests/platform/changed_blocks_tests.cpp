// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame/changed_blocks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace krombix {
namespace {

ChangedBlocks blocksAt(const std::vector<std::pair<int, int>>& rowsAndColumns) {
    ChangedBlocks blocks;
    for (auto [row, column] : rowsAndColumns) blocks.add(row, column);
    return blocks;
}

TEST(ChangedBlocks, RectanglesJoinRunsOfTheSameColumnsInTheRowsBelow) {
    // Columns 2..3 in rows 1 and 2 make one rectangle; row 3's wider run starts its own.
    const ChangedBlocks blocks =
        blocksAt({{1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {3, 4}, {1, 79}, {29, 0}});
    EXPECT_EQ(rectsOfBlocks(blocks),
              (std::vector<PixelRect>{
                  {632, 16, 8, 16}, {16, 16, 16, 32}, {16, 48, 24, 16}, {0, 464, 8, 16}}));
    EXPECT_TRUE(rectsOfBlocks(ChangedBlocks{}).empty());
}

TEST(ChangedBlocks, RowSpanCoversTheChangedRowsWithinTheShownHeight) {
    struct Case {
        std::vector<std::pair<int, int>> blocks;
        int frameHeight;
        RowSpan span;
    };
    const std::vector<Case> cases = {
        {{}, 480, {}},
        {{{3, 10}}, 480, {48, 16}},
        {{{2, 0}, {5, 79}}, 480, {32, 64}},
        {{{0, 0}, {29, 0}}, 400, {0, 400}},
        {{{26, 0}}, 400, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowSpanOf(blocksAt(c.blocks), c.frameHeight), c.span)
            << c.blocks.size() << " blocks in " << c.frameHeight << " rows";
    }
}

}  // namespace
}  // namespace krombix
