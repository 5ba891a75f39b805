// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/gimp_gradient.h"

#include <gtest/gtest.h>

#include <tuple>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;

// One segment from `left` to `right` colour over the whole range.
std::string oneSegment(double middle, int blend, int colouring, std::string_view left = "0 0 0",
                       std::string_view right = "1 1 1") {
    return "GIMP Gradient\nName: one\n1\n0 " + std::to_string(middle) + " 1 " + std::string(left) +
           " 1 " + std::string(right) + " 1 " + std::to_string(blend) + " " +
           std::to_string(colouring) + "\n";
}

// Entry 51 stands at 0.2 of the way, entry 127 and 128 either side of the middle.
TEST(GimpGradient, EachBlendTypeSharesOutTheSegment) {
    struct Case {
        const char* blend;
        double middle;
        int type;
        int entry51;
        int entry127;
        int entry128;
    };
    const Case cases[] = {
        {"linear", 0.5, 0, 51, 127, 128},
        {"linear, middle at 0.25", 0.25, 0, 102, 170, 170},
        {"curved, middle at 0.25", 0.25, 1, 114, 180, 181},
        // The curve's limit, which its formula divides by zero to reach.
        {"curved, middle at the right end", 1.0, 1, 0, 0, 0},
        {"sine", 0.5, 2, 24, 127, 128},
        {"sphere increasing", 0.5, 3, 153, 221, 221},
        {"sphere decreasing", 0.5, 4, 5, 34, 34},
        {"step", 0.5, 5, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        const Palette palette = readGimpGradient(oneSegment(c.middle, c.type, 0));
        EXPECT_EQ(palette.colours[0], (Rgb{0, 0, 0}));
        EXPECT_EQ(palette.colours[51].red, c.entry51);
        EXPECT_EQ(palette.colours[127].green, c.entry127);
        EXPECT_EQ(palette.colours[128].blue, c.entry128);
        EXPECT_EQ(palette.colours[255], (Rgb{255, 255, 255}));
    }
}

// From red to blue: straight through RGB, or round the hue circle through green (rising hue)
// or through magenta (falling hue). The middle at 0.2 puts entry 51 half way.
TEST(GimpGradient, ColouringMixesInRgbOrRoundTheHueCircleEitherWay) {
    const std::pair<int, Rgb> cases[] = {
        {0, {128, 0, 128}},
        {1, {0, 255, 0}},
        {2, {255, 0, 255}},
    };
    for (const auto& [colouring, halfWay] : cases) {
        const Palette palette = readGimpGradient(oneSegment(0.2, 0, colouring, "1 0 0", "0 0 1"));
        EXPECT_EQ(palette.colours[51], halfWay) << "colouring " << colouring;
        EXPECT_EQ(palette.colours[255], (Rgb{0, 0, 255}));
    }
}

// Between equal hues, and from grey (whose hue counts as red's) to red, the way round is a
// whole turn: a third of it is green going counter-clockwise, blue going clockwise.
TEST(GimpGradient, EqualHuesGoOnceRoundTheCircle) {
    const std::tuple<const char*, int, Rgb> cases[] = {
        {"1 0 0", 1, {0, 255, 0}},
        {"1 0 0", 2, {0, 0, 255}},
        {"0.5 0.5 0.5", 1, {113, 170, 113}},
    };
    for (const auto& [left, colouring, third] : cases) {
        const Palette palette = readGimpGradient(oneSegment(0.5, 0, colouring, left, "1 0 0"));
        EXPECT_EQ(palette.colours[85], third) << left << " colouring " << colouring;
        EXPECT_EQ(palette.colours[255], (Rgb{255, 0, 0}));
    }
}

TEST(GimpGradient, EachPositionTakesTheSegmentThatHoldsIt) {
    const Palette palette = readGimpGradient(
        "GIMP Gradient\n2\n0 0.25 0.5 1 0 0 1 1 0 0 1 0 0 0 0\n"
        "0.5 0.75 1 0 0 1 1 0 1 0 0.5 0 0\n");
    EXPECT_EQ(palette.name, "") << "a file without its Name: line";
    EXPECT_EQ(palette.colours[127], (Rgb{255, 0, 0}));
    EXPECT_EQ(palette.colours[128], (Rgb{0, 1, 254}));
    EXPECT_EQ(palette.colours[255], (Rgb{0, 255, 0}));
}

TEST(GimpGradient, RefusesMalformedFiles) {
    const std::string segment = "0 0.5 1 0 0 0 1 1 1 1 1 0 0\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1: not a GIMP gradient (it starts with 'GIMP Gradient')"},
        {"GIMP Palette\n1\n" + segment,
         "line 1: not a GIMP gradient (it starts with 'GIMP Gradient')"},
        {"GIMP Gradient\nName: x\n", "line 3: the segment count is missing"},
        {"GIMP Gradient\n0\n", "line 2: a count of 0 segments is outside 1..1048576"},
        {"GIMP Gradient\n99999999999\n" + segment,
         "line 2: a count of 99999999999 segments is outside 1..1048576"},
        {"GIMP Gradient\n2\n" + segment, "the file ends after 1 of 2 segments"},
        {"GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 0\n",
         "line 3: a segment has 13 or 15 fields, not 12"},
        {"GIMP Gradient\n1\n0 0.5 1.5 0 0 0 1 1 1 1 1 0 0\n",
         "line 3: the position 1.5 is outside 0..1"},
        {"GIMP Gradient\n1\n0.6 0.5 1 0 0 0 1 1 1 1 1 0 0\n",
         "line 3: the positions are not in order"},
        {"GIMP Gradient\n1\n0 0.5 1 0 0 2 1 1 1 1 1 0 0\n",
         "line 3: the component 2 is outside 0..1"},
        {"GIMP Gradient\n1\n0 0.5 1 0 0 nan 1 1 1 1 1 0 0\n", "line 3: 'nan' is no number"},
        {"GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 6 0\n", "line 3: '6' is no blend type"},
        {"GIMP Gradient\n1\n0 0.5 1 0 0 0 1 1 1 1 1 0 3\n", "line 3: '3' is no colouring"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::gimpGradient, text), message) << text;
    }
}

}  // namespace
}  // namespace krombix
