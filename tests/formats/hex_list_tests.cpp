// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/hex_list.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;

TEST(LospecHex, ReadsOneColourALineInEitherCase) {
    const Palette palette = readLospecHex("ff0000\r\n00FF80\n\n  #0a0b0c \n");
    EXPECT_EQ(palette.colours[0], (Rgb{255, 0, 0}));
    EXPECT_EQ(palette.colours[1], (Rgb{0, 255, 128}));
    EXPECT_EQ(palette.colours[2], (Rgb{10, 11, 12}));
    EXPECT_EQ(palette.colours[3], (Rgb{0, 0, 0}));
    EXPECT_EQ(palette.notes, (std::vector<std::string>{"3 colours: entries 3 to 255 are black"}));
    EXPECT_EQ(writeLospecHex(palette).substr(0, 21), "ff0000\n00ff80\n0a0b0c\n");
}

TEST(LospecHex, RefusesMalformedFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "the file holds no colour"},
        {"\n  \n", "the file holds no colour"},
        {"ff0000\nff00\n", "line 2: 'ff00' is not a colour RRGGBB"},
        {"ff00001\n", "line 1: 'ff00001' is not a colour RRGGBB"},
        {"gg0000\n", "line 1: 'gg0000' is not a colour RRGGBB"},
        {"ff 00 00\n", "line 1: 'ff 00 00' is not a colour RRGGBB"},
        {"GIMP Palette\n", "line 1: 'GIMP Palette' is not a colour RRGGBB"},
        {std::string(100, 'f'), "line 1: '" + std::string(40, 'f') + "...' is not a colour RRGGBB"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::lospecHex, text), message) << text;
    }
}

}  // namespace
}  // namespace krombix
