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

// Any crop keeps the circle of four fifths of the side: the sixteen cells stand inside it, and
// everything outside it is the opaque plate.
TEST(WindowIcon, MaskableKeepsTheCellsInsideTheSafeCircle) {
    for (int size : {48, 192, 512}) {
        const std::vector<std::uint32_t> icon = drawMaskableIcon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        const std::uint32_t plate = icon[0];
        EXPECT_EQ(plate, 0xFF282828u) << size;
        std::set<std::uint32_t> inside;
        const double centre = size / 2.0, radius = 0.4 * size;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint32_t pixel = icon[static_cast<std::size_t>(y * size + x)];
                const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
                if (dx * dx + dy * dy <= radius * radius)
                    inside.insert(pixel);
                else
                    ASSERT_EQ(pixel, plate) << size << " at " << x << ", " << y;
            }
        }
        EXPECT_EQ(inside.size(), 17u) << size << ": the sixteen cells and the plate";
    }
    EXPECT_TRUE(drawMaskableIcon(0).empty());
}

}  // namespace
}  // namespace krombix
