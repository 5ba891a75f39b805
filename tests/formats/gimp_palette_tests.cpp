// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/gimp_palette.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;

TEST(GimpPalette, ReadsNameCommentsAndColoursAndSaysWhatIsFilledIn) {
    const Palette palette = readGimpPalette(
        "GIMP Palette\r\nName: Two reds\r\nColumns: 4\r\n# a comment\r\n\r\n"
        "255   0   0\tbright red\r\n 128 0 0\r\n");
    EXPECT_EQ(palette.name, "Two reds");
    EXPECT_EQ(palette.colours[0], (Rgb{255, 0, 0}));
    EXPECT_EQ(palette.colours[1], (Rgb{128, 0, 0}));
    EXPECT_EQ(palette.colours[2], (Rgb{0, 0, 0}));
    EXPECT_EQ(palette.notes, (std::vector<std::string>{"2 colours: entries 2 to 255 are black",
                                                       "the colours' names are not kept"}));
}

TEST(GimpPalette, CutsAfter256ColoursAndSaysSo) {
    std::string text = "GIMP Palette\n";
    for (int i = 0; i < 300; ++i) text += std::to_string(i % 256) + " 1 2\n";
    const Palette palette = readGimpPalette(text);
    EXPECT_EQ(palette.colours[255], (Rgb{255, 1, 2}));
    EXPECT_EQ(palette.notes,
              (std::vector<std::string>{"300 colours: those after the first 256 are cut"}));
}

TEST(GimpPalette, RefusesMalformedFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1: not a GIMP palette (it starts with 'GIMP Palette')"},
        {"JASC-PAL\n1 2 3\n", "line 1: not a GIMP palette (it starts with 'GIMP Palette')"},
        {"GIMP Palette\nName: empty\n", "the palette holds no colour"},
        {"GIMP Palette\n1 2\n", "line 2: red, green and blue are not all there"},
        {"GIMP Palette\n1 2 256\n", "line 2: 256 is outside 0..255"},
        {"GIMP Palette\n1 -2 3\n", "line 2: -2 is outside 0..255"},
        {"GIMP Palette\n1 2 0x3\n", "line 2: '0x3' is no number"},
        {"GIMP Palette\n1 2 99999999999999999999999\n",
         "line 2: 1000000000000000000 is outside 0..255"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::gimpPalette, text), message) << text;
    }
}

TEST(GimpPalette, WritesANameOnOneLine) {
    Palette palette;
    palette.name = "two\nlines";
    const std::string text = writeGimpPalette(palette);
    EXPECT_EQ(text.substr(0, 33), "GIMP Palette\nName: two?lines\nColu");
    EXPECT_NE(text.find("\n  0   0   0\tIndex 255\n"), std::string::npos);
}

}  // namespace
}  // namespace krombix
