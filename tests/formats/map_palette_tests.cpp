// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/map_palette.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"
#include "services/line_reader.h"

namespace krombix {
namespace {

using testing::readingError;
using testing::variedPalette;

std::string linesOf(std::string_view line, int count, std::string_view end = "\n") {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(line) + std::string(end);
    return text;
}

TEST(MapPalette, WritesTheLinesThatPsaveWrites) {
    Palette palette;
    palette.colours[0] = {255, 128, 0};
    const std::string text = writeMapPalette(palette);
    EXPECT_EQ(text.substr(0, 11), "255 128 0\r\n");
    EXPECT_EQ(text.size(), 11 + 255 * 7u) << "every other entry is '0 0 0' and CR LF";
}

// The same rules as pload: any line end, fields wherever they stand, comments after the third,
// NULs dropped, lines after the 256th never read.
TEST(MapPalette, ReadsLinesAsTheEditorsLoadDoes) {
    const std::string text = "  4\t12  20 first, \"comment\" 99\r\n" + std::string("1 2 3\r") +
                             std::string("7 8 9\0\n", 7) + linesOf("10.5 11.5 -2.5", 253, "\n") +
                             "this line is never read";
    const Palette palette = readMapPalette(text);
    EXPECT_EQ(palette.colours[0], (Rgb{4, 12, 20}));
    EXPECT_EQ(palette.colours[1], (Rgb{1, 2, 3}));
    EXPECT_EQ(palette.colours[2], (Rgb{7, 8, 9}));
    EXPECT_EQ(palette.colours[3], (Rgb{10, 12, 0})) << "rounded to even, then -2 clamped";
    EXPECT_EQ(palette.notes,
              (std::vector<std::string>{"253 components outside 0..255 were clamped into it",
                                        "the comments of 1 line are not kept"}));
    EXPECT_EQ(readMapPalette(linesOf("1 2 3 # dim", 256, "\n")).notes,
              (std::vector<std::string>{"the comments of 256 lines are not kept"}));
}

TEST(MapPalette, KeepsEveryTableThatItWrites) {
    const Palette palette = variedPalette();
    EXPECT_EQ(readMapPalette(writeMapPalette(palette)).colours, palette.colours);
    EXPECT_TRUE(readMapPalette(writeMapPalette(palette)).notes.empty());
}

TEST(MapPalette, RefusesWhatPloadRefuses) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "the file ends after 0 lines: a MAP file has 256"},
        {linesOf("1 2 3", 255), "the file ends after 255 lines: a MAP file has 256"},
        {linesOf("1 2 3", 10) + "1 2\n" + linesOf("1 2 3", 245),
         "line 11: red, green and blue are not all there"},
        {"40000 0 0\n" + linesOf("1 2 3", 255), "line 1: a number is out of range"},
        {std::string(LineReader::kLongestLine + 1, 'x'), "line 1: the line is longer than 1 MiB"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::map, text), message) << text.substr(0, 40);
    }
}

}  // namespace
}  // namespace krombix
