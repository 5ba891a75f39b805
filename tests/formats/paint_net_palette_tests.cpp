// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/paint_net_palette.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;
using testing::variedPalette;

TEST(PaintNetPalette, ReadsAlphaFirstColoursBetweenComments) {
    const Palette palette = readPaintNetPalette(
        "; paint.net Palette File\r\n; Colors: 3\r\nFFFF0000\r\n; FF000000 is a comment\r\n"
        "  7F00ff80 ; half\r\n0A0B0C\r\n");
    EXPECT_EQ(palette.colours[0], (Rgb{255, 0, 0}));
    EXPECT_EQ(palette.colours[1], (Rgb{0, 255, 128}));
    EXPECT_EQ(palette.colours[2], (Rgb{10, 11, 12})) << "RRGGBB is opaque";
    EXPECT_EQ(palette.notes,
              (std::vector<std::string>{"3 colours: entries 3 to 255 are black",
                                        "1 colour is less than opaque: the alpha is not kept"}));
}

TEST(PaintNetPalette, WritesThe96ItHoldsAndSaysWhatIsCut) {
    const Palette palette = variedPalette();
    const std::string text = writePaintNetPalette(palette);
    EXPECT_EQ(text.substr(0, 50), "; paint.net Palette File\r\n; Colors: 96\r\nFF00FF0D\r\n");
    const Palette back = readPaintNetPalette(text);
    EXPECT_EQ(back.colours[95], palette.colours[95]);
    EXPECT_EQ(back.colours[96], (Rgb{0, 0, 0}));
    EXPECT_EQ(paintNetWritingNotes(palette),
              (std::vector<std::string>{
                  "entries 96 to 255 are cut: a Paint.NET palette holds 96 colours"}));
    EXPECT_TRUE(paintNetWritingNotes(back).empty()) << "black past the 96th comes back as it was";
}

TEST(PaintNetPalette, RefusesMalformedFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "the file holds no colour"},
        {"; only a comment\r\n", "the file holds no colour"},
        {"FFFF0000\r\nFF00\r\n", "line 2: 'FF00' is not a colour AARRGGBB"},
        {"FFFF00000\r\n", "line 1: 'FFFF00000' is not a colour AARRGGBB"},
        {"FFFF00 00\r\n", "line 1: 'FFFF00 00' is not a colour AARRGGBB"},
        {"#FFFF0000\r\n", "line 1: '#FFFF0000' is not a colour AARRGGBB"},
        {"XXFF0000\r\n", "line 1: 'XXFF0000' is not a colour AARRGGBB"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::paintNetPalette, text), message) << text;
    }
}

}  // namespace
}  // namespace krombix
