// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/opening_scale.h"

#include <gtest/gtest.h>

namespace krombix {
namespace {

TEST(OpeningScale, TakesTheLargestWholeScaleWhoseFramedWindowFits) {
    struct Case {
        Extent usable;
        WindowFrame frame;
        int scale;
    };
    const Case cases[] = {
        {{3840, 2160}, {}, 4},             // 2560 x 1920
        {{3840, 2120}, {37, 1, 1, 1}, 4},  // a panel and a title bar still leave room
        {{3840, 1950}, {37, 1, 1, 1}, 3},  // 1920 high with its title bar does not fit
        {{1920, 1080}, {}, 2},             //
        {{2560, 1440}, {}, 3},             // exactly 1920 x 1440
        {{2560, 1440}, {1, 0, 0, 0}, 2},   // one pixel of frame too many
        {{1280, 960}, {0, 1, 0, 0}, 1},    // width limits as well as height
        {{1024, 768}, {}, 1},              //
        {{800, 600}, {30, 2, 2, 2}, 1},    // smaller than one frame: still scale 1
        {{0, 0}, {}, 1},                   // no usable area known
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openingScale(c.usable, c.frame, {640, 480}), c.scale)
            << c.usable.width << " x " << c.usable.height << ", frame top " << c.frame.top;
    }
}

}  // namespace
}  // namespace krombix
