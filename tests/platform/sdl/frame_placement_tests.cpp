// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/frame_placement.h"

#include <gtest/gtest.h>

namespace krombix {
namespace {

TEST(PlaceFrame, UsesTheLargestWholeScaleCentred) {
    EXPECT_EQ(placeFrame(640, 480, 640, 480), (Placement{0, 0, 640, 480}));
    // One pixel short of double size both ways, so the scale stays 1. The odd margin is rounded
    // down: (1279 - 640) / 2 gives 319.
    EXPECT_EQ(placeFrame(1279, 959, 640, 480), (Placement{319, 239, 640, 480}));
    EXPECT_EQ(placeFrame(1920, 1080, 640, 480), (Placement{320, 60, 1280, 960}));
    EXPECT_EQ(placeFrame(3000, 1000, 640, 400), (Placement{860, 100, 1280, 800}));
}

TEST(PlaceFrame, ShrinksToAWindowSmallerThanTheFrame) {
    // Width halves the frame to 320 x 240, leaving (480 - 240) / 2 = 120 above.
    EXPECT_EQ(placeFrame(320, 480, 640, 480), (Placement{0, 120, 320, 240}));
    EXPECT_EQ(placeFrame(640, 240, 640, 480), (Placement{160, 0, 320, 240}));
    EXPECT_EQ(placeFrame(0, 480, 640, 480), (Placement{}));
}

}  // namespace
}  // namespace krombix
