// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/jasc_palette.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;

TEST(JascPalette, ReadsItsCountOfColours) {
    const Palette palette = readJascPalette("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n255 254 253\r\n");
    EXPECT_EQ(palette.colours[1], (Rgb{255, 254, 253}));
    EXPECT_EQ(palette.notes, (std::vector<std::string>{"2 colours: entries 2 to 255 are black"}));
    EXPECT_EQ(writeJascPalette(palette).substr(0, 46),
              "JASC-PAL\r\n0100\r\n256\r\n1 2 3\r\n255 254 253\r\n0 0 0");
}

TEST(JascPalette, RefusesMalformedFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1: not a JASC palette (it starts with 'JASC-PAL')"},
        {"JASC-PAL\n0200\n1\n1 2 3\n", "line 2: the version is not 0100"},
        {"JASC-PAL\n0100\n", "line 3: the colour count is missing"},
        {"JASC-PAL\n0100\nmany\n", "line 3: the colour count is missing"},
        {"JASC-PAL\n0100\n0\n", "line 3: a count of 0 colours is outside 1..256"},
        {"JASC-PAL\n0100\n4000000000\n1 2 3\n",
         "line 3: a count of 4000000000 colours is outside 1..256"},
        {"JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n", "the file ends after 2 of 3 colours"},
        {"JASC-PAL\n0100\n1\n1 2 300\n", "line 4: 300 is outside 0..255"},
        {"JASC-PAL\n0100\n1\n1 2 3 4\n", "line 4: a colour line is 'R G B'"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::jascPalette, text), message) << text;
    }
}

}  // namespace
}  // namespace krombix
