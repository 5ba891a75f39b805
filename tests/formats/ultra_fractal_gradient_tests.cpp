// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/ultra_fractal_gradient.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;

TEST(UltraFractalGradient, EntriesStandAtWholeIndicesSpreadOverAll400) {
    EXPECT_EQ(gradientIndexOfEntry(0), 0);
    EXPECT_EQ(gradientIndexOfEntry(16), 25);
    EXPECT_EQ(gradientIndexOfEntry(128), 200);
    EXPECT_EQ(gradientIndexOfEntry(255), 398);
}

// Black at 0 and red at 200: half way up to index 200, half way down round to 400 (= 0).
TEST(UltraFractalGradient, InterpolatesBetweenPointsRoundTheCircle) {
    const auto palettes = readUltraFractalGradients(
        "ramp {\ngradient:\n  title=\"Black to red\" smooth=no index=200 color=255\n"
        "  index=0 color=0\nopacity:\n  smooth=no index=100 opacity=255\n}\n");
    ASSERT_EQ(palettes.size(), 1u);
    const Palette& ramp = palettes[0];
    EXPECT_EQ(ramp.name, "Black to red");
    EXPECT_EQ(ramp.colours[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(ramp.colours[64], (Rgb{128, 0, 0})) << "index 100, ignoring the opacity's index";
    EXPECT_EQ(ramp.colours[128], (Rgb{255, 0, 0}));
    EXPECT_EQ(ramp.colours[192], (Rgb{128, 0, 0})) << "index 300, on the way back to index 0";
}

// Peaks of red at 100 and 300 and troughs at 0 and 200 have flat tangents, so the cubic eases
// out of each point where the straight line does not.
TEST(UltraFractalGradient, SmoothGradientsFollowACubicThroughThePoints) {
    const std::string points =
        " index=0 color=0 index=100 color=255 index=200 color=0 "
        "index=300 color=255\n}\n";
    const Palette straight = readUltraFractalGradients("s {\ngradient:\n smooth=no" + points)[0];
    const Palette smooth = readUltraFractalGradients("s {\ngradient:\n smooth=yes" + points)[0];
    EXPECT_EQ(straight.colours[16].red, 64) << "index 25";
    EXPECT_EQ(smooth.colours[16].red, 40) << "index 25";
    EXPECT_EQ(smooth.colours[64].red, 255) << "through the point at 100";
    EXPECT_EQ(smooth.colours[128].red, 0) << "through the point at 200";
    EXPECT_EQ(smooth.name, "s") << "without a title, the gradient's own name";
}

TEST(UltraFractalGradient, EveryGradientOfAFileIsItsOwnPalette) {
    const auto palettes = readUltraFractalGradients(
        "; two of them\nfirst {\ngradient: title=\"one\" index=5 color=65280\n}\n"
        "second gradient{gradient: index=5 color=16711680 rotation=40}\n");
    ASSERT_EQ(palettes.size(), 2u);
    EXPECT_EQ(palettes[0].name, "one");
    EXPECT_EQ(palettes[0].colours[200], (Rgb{0, 255, 0})) << "one point colours everything";
    EXPECT_EQ(palettes[1].name, "second gradient");
    EXPECT_EQ(palettes[1].colours[0], (Rgb{0, 0, 255}));
    EXPECT_EQ(palettes[1].notes.back(), "its rotation is not applied");
}

TEST(UltraFractalGradient, RefusesMalformedFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "the file holds no gradient"},
        {"; only a comment\n", "the file holds no gradient"},
        {"g {\ngradient:\n index=0 color=0\n", "the file ends inside the gradient 'g'"},
        {"}\n", "line 1: a '}' without its '{'"},
        {"{ gradient: index=0 color=0 }", "line 1: a gradient without a name"},
        {"g {\ngradient:\n title=\"open\n}\n", "line 3: a quoted value has no end"},
        {"g {\ngradient:\n}\n", "line 3: the gradient 'g' has no colour"},
        {"g {\ngradient:\n index=400 color=0\n}\n", "line 3: index=400 is outside 0..399"},
        {"g {\ngradient:\n index=0 color=16777216\n}\n",
         "line 3: color=16777216 is outside 0..16777215"},
        {"g {\ngradient:\n index=0 color=-1\n}\n", "line 3: color=-1 is outside 0..16777215"},
        {"g {\ngradient:\n index=x color=0\n}\n", "line 3: index 'x' is no number"},
        {"g {\ngradient:\n color=5\n}\n", "line 3: a color without its index"},
        {"g {\ngradient:\n index=0 color=5 index=9\n}\n", "line 4: an index without its color"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::ultraFractalGradient, text), message) << text;
    }
}

}  // namespace
}  // namespace krombix
