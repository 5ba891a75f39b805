// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/flame_palette.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;

// `count` entries of `entry` hexadecimal digits, eight to a line.
std::string repeated(std::string_view entry, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(entry) + (i % 8 == 7 ? "\n" : " ");
    return text;
}

TEST(FlamePalette, ReadsThePaletteLibraryForm) {
    const auto palettes = readFlamePalettes(
        "<?xml version=\"1.0\"?>\n<!-- a <palette> in a comment -->\n<palettes>\n"
        "<palette number=\"7\" name=\"sea &amp; sand\" data=\"00FF8001" +
        repeated("00000000", 255) + "\"/>\n<palette number='8' data='" + repeated("ff0a0b0c", 256) +
        "' />\n</palettes>\n");
    ASSERT_EQ(palettes.size(), 2u);
    EXPECT_EQ(palettes[0].name, "sea & sand");
    EXPECT_EQ(palettes[0].colours[0], (Rgb{255, 128, 1}));
    EXPECT_EQ(palettes[1].name, "palette 8");
    EXPECT_EQ(palettes[1].colours[255], (Rgb{10, 11, 12})) << "the first two digits are unused";
}

TEST(FlamePalette, ReadsThePaletteInsideAFlameUnderTheFlamesName) {
    const auto palettes = readFlamePalettes(
        "<flames>\n<flame name=\"spiral\" size=\"640 480\">\n<xform weight=\"1\"/>\n"
        "<palette count=\"256\" format=\"RGB\">\n" +
        repeated("0a0b0c", 256) +
        "</palette>\n</flame>\n<flame><palette count=\"2\" format=\"RGBA\">102030ff 405060ff"
        "</palette></flame>\n</flames>\n");
    ASSERT_EQ(palettes.size(), 2u);
    EXPECT_EQ(palettes[0].name, "spiral");
    EXPECT_EQ(palettes[0].colours[255], (Rgb{10, 11, 12}));
    EXPECT_EQ(palettes[1].name, "palette 2") << "a flame without a name";
    EXPECT_EQ(palettes[1].colours[1], (Rgb{0x40, 0x50, 0x60})) << "alpha last, dropped";
    EXPECT_EQ(palettes[1].notes,
              (std::vector<std::string>{"2 colours: entries 2 to 255 are black"}));
    const auto translucent = readFlamePalettes(
        "<flame><palette count=\"3\" format=\"RGBA\">102030ff 40506080 708090"
        "00</palette></flame>");
    EXPECT_EQ(translucent[0].notes,
              (std::vector<std::string>{"3 colours: entries 3 to 255 are black",
                                        "2 colours are less than opaque: the alpha is not kept"}));
}

TEST(FlamePalette, RefusesMalformedFiles) {
    const std::string data = repeated("00000000", 256);
    const std::pair<std::string, std::string> cases[] = {
        {"", "the file holds no palette"},
        {"<palettes></palettes>", "the file holds no palette"},
        {"<palette number=\"1\" data=\"" + data.substr(0, data.size() - 9) + "\"/>",
         "line 1: a palette of 256 colours has 2048 digits, not 2040"},
        {"<palette data=\"" + data + "00000000\"/>",
         "line 1: a palette of 256 colours has 2048 digits, not 2056"},
        {"<palette data=\"0000000g" + data.substr(8) + "\"/>",
         "line 1: 'g' in a palette's data is no hexadecimal digit"},
        {"<palette number=\"1\" data=\"" + data, "line 1: the value of data does not end"},
        {"<palette number=1 data=\"\"/>", "line 1: the attribute number has no quoted value"},
        {"\n<palette name=\"x\"/>", "line 2: a palette without its colours"},
        {"<palette format=\"RGB\">0a0b0c", "line 1: the <palette> does not end"},
        {"<palette count=\"300\">0a0b0c</palette>",
         "line 1: a palette count of '300' is outside 1..256"},
        {"<palette count=\"99999999999999999999\">0a0b0c</palette>",
         "line 1: a palette count of '99999999999999999999' is outside 1..256"},
        {"<palette count=\"1\" format=\"HSV\">0a0b0c</palette>",
         "line 1: a palette of format 'HSV' (RGB or RGBA are read)"},
        {"<palette count=\"2\">0a0b0c</palette>",
         "line 1: a palette of 2 colours has 12 digits, not 6"},
        {"<palettes><!-- no end", "line 1: a comment or declaration does not end"},
        {"<palettes", "line 1: the tag <palettes> does not end"},
        {"< palette>", "line 1: a '<' that starts no tag"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::flame, text), message) << text.substr(0, 60);
    }
}

TEST(FlamePalette, WritesAPaletteLibraryWithTheNameEscaped) {
    Palette palette = testing::variedPalette("a \"b\" & c");
    const std::string text = writeFlamePalette(palette);
    EXPECT_EQ(text.substr(0, 55), "<palettes>\n<palette number=\"0\" name=\"a &quot;b&quot; &a");
}

}  // namespace
}  // namespace krombix
