// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_icon.h"

#include <gtest/gtest.h>

#include <set>

namespace krombix {
namespace {

TEST(WindowIcon, ShowsAllSixteenScreenColoursOnAPlate) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::vector<std::uint32_t> icon = drawWindowIcon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        const std::set<std::uint32_t> colours(icon.begin(), icon.end());
        // Sixteen cells, the plate and the transparent margin.
        EXPECT_EQ(colours.size(), 18u) << size;
        EXPECT_TRUE(colours.count(0xFF000000u)) << size;  // the black cell
        EXPECT_TRUE(colours.count(0xFFFFFFFFu)) << size;  // the white cell
        const std::size_t middle = static_cast<std::size_t>(size / 2 - 1);
        EXPECT_EQ(icon[middle * static_cast<std::size_t>(size) + middle], 0xFF282828u)
            << size << ": the plate shows between the cells";
    }
    EXPECT_TRUE(drawWindowIcon(0).empty());
}

}  // namespace
}  // namespace krombix
