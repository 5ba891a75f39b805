// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/css_properties.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;

TEST(CssProperties, WritesAndReadsCustomPropertiesUnderTheNamingComment) {
    Palette palette;
    palette.name = "Sea */ sky";
    palette.colours[0] = {255, 0, 16};
    const std::string text = writeCssProperties(palette);
    EXPECT_EQ(text.substr(0, 54), "/* Sea * / sky */\n:root {\n  --palette-0: #ff0010;\n  --");
    EXPECT_EQ(
        cssWritingNotes(palette),
        (std::vector<std::string>{"each */ of the name is written as * / (a comment ends at */)"}));
    const Palette back = readCssProperties(text);
    EXPECT_EQ(back.name, "Sea * / sky");
    EXPECT_EQ(back.colours, palette.colours);
    EXPECT_TRUE(back.notes.empty());
}

TEST(CssProperties, ReadsColourPropertiesWhereverTheyStand) {
    const Palette palette = readCssProperties(
        "/* made\n by hand */\n@media screen {\n .dark, :root {\n  --a: #F00; color: red;\n"
        "  --b:#00ff0080 !important; --size: 4px;\n }\n}\n--c /* here */: #0a0b0c;\n"
        "--d: #1234");
    EXPECT_EQ(palette.name, "made by hand");
    EXPECT_EQ(palette.colours[0], (Rgb{255, 0, 0}));
    EXPECT_EQ(palette.colours[1], (Rgb{0, 255, 0}));
    EXPECT_EQ(palette.colours[2], (Rgb{10, 11, 12}));
    EXPECT_EQ(palette.colours[3], (Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(palette.notes, (std::vector<std::string>{
                                 "4 colours: entries 4 to 255 are black",
                                 "2 colours are less than opaque: the alpha is not kept",
                                 "1 custom property of values other than #colours is left out"}));
}

TEST(CssProperties, RefusesMalformedFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "the style sheet holds no custom property of a colour"},
        {":root { color: #fff; --gap: 2px; }",
         "the style sheet holds no custom property of a colour"},
        {":root {\n  --a: #fff;\n  --b: #ff;\n}", "line 3: '#ff' is no colour"},
        {":root {\n  --a: #ffggee;\n}", "line 2: '#ffggee' is no colour"},
        {":root {\n  --a: #fffffff;\n}", "line 2: '#fffffff' is no colour"},
        {":root {\n  --a: #fff;\n/* open", "line 3: a comment has no end"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::cssProperties, text), message) << text;
    }
}

}  // namespace
}  // namespace krombix
