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

// A pixel editor's extension: "Channels: RGBA" and an alpha after blue, dropped.
TEST(GimpPalette, ReadsRgbaColoursAndSaysWhichWereNotOpaque) {
    const Palette palette = readGimpPalette(
        "GIMP Palette\nName: glass\nChannels: RGBA\n#\n255 0 0 255 red\n0 255 0 128\n"
        "0 0 255 0\n");
    EXPECT_EQ(palette.name, "glass");
    EXPECT_EQ(palette.colours[1], (Rgb{0, 255, 0}));
    EXPECT_EQ(palette.colours[2], (Rgb{0, 0, 255}));
    EXPECT_EQ(palette.notes,
              (std::vector<std::string>{"3 colours: entries 3 to 255 are black",
                                        "the colours' names are not kept",
                                        "2 colours are less than opaque: the alpha is not kept"}));
    EXPECT_EQ(readGimpPalette("GIMP Palette\nChannels: RGB\n1 2 3\n").colours[0], (Rgb{1, 2, 3}));
    // Written as RGB whatever it was read from.
    EXPECT_EQ(writeGimpPalette(palette).find("Channels"), std::string::npos);
}

TEST(GimpPalette, SkipsAByteOrderMark) {
    const auto palettes = readPalettes(PaletteFormat::gimpPalette,
                                       "\xEF\xBB\xBFGIMP Palette\r\nName: x\r\n1 2 3\r\n");
    EXPECT_EQ(palettes[0].name, "x");
    EXPECT_EQ(palettes[0].colours[0], (Rgb{1, 2, 3}));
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
        {"GIMP Palette\nChannels: HSV\n1 2 3\n", "line 2: channels 'HSV' (RGB or RGBA are read)"},
        {"GIMP Palette\nChannels: RGBA\n1 2 3\n",
         "line 3: red, green, blue and alpha are not all there"},
        {"GIMP Palette\nChannels: RGBA\n1 2 3 256\n", "line 3: 256 is outside 0..255"},
        {"GIMP Palette\n1 2 3\nChannels: RGBA\n", "line 3: red, green and blue are not all there"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFGIMP Palette\n1 2 3\n",
         "line 1: not a GIMP palette (it starts with 'GIMP Palette')"},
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
