// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/palette_formats.h"
#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::variedPalette;

// A title, a cleared screen and a NUL, as a hostile name would carry them.
const std::string kTerminalCodes = std::string("\x1b]0;owned\x07\x1b[2J", 14) + '\0' + "end";
const std::string kTerminalCodesShown = "?]0;owned??[2J?end";

TEST(PaletteNames, ControlCharactersAndBrokenUtf8ShowAsQuestionMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {"Sunset & <sea>", "Sunset & <sea>"},
        {kTerminalCodes, kTerminalCodesShown},
        {"two\nlines\r\tand\x7f", "two?lines??and?"},
        {"C1 \xc2\x9b"
         "2J and \xc2\x85",
         "C1 ?2J and ?"},  // CSI and NEL as UTF-8
        {"raw \x9b"
         "2J",
         "raw ?2J"},  // CSI as one byte
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8 \xc2\xa0",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8 \xc2\xa0"},
        {"cut \xc3", "cut ?"},
        {"overlong \xc0\xaf and surrogate \xed\xa0\x80", "overlong ?? and surrogate ???"},
        {"latin-1 caf\xe9!", "latin-1 caf?!"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(printableText(text), shown) << shown;
}

TEST(PaletteNames, TheSecondAndLaterOfANameTakeTheFirstFreeSuffix) {
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"no-name", "fire", "no-name", "no-name", "Fire", "no-name"},
         {"no-name", "fire", "no-name-2", "no-name-3", "Fire", "no-name-4"}},
        {{"x", "x", "x-2", "x-2", "x"}, {"x", "x-2", "x-2-2", "x-2-3", "x-3"}},
        {{"x-2", "x", "x", "x"}, {"x-2", "x", "x-3", "x-4"}},
    };
    for (const auto& [names, listed] : cases) {
        PaletteNamer namer;
        std::vector<std::string> got;
        for (const std::string& name : names) got.push_back(namer.nameNext(name));
        EXPECT_EQ(got, listed);
    }
}

// Reading gives names that are text, whatever the file held; one palette stays one.
TEST(PaletteNames, ReadersGiveNamesAsPrintableText) {
    const std::string gradient =
        "GIMP Gradient\nName: " + kTerminalCodes + "\n1\n0 0.5 1 0 0 0 1 1 1 1 1 0 0\n";
    EXPECT_EQ(readPalettes(PaletteFormat::gimpGradient, gradient)[0].name, kTerminalCodesShown);

    const std::string data = " data=\"" + std::string(256 * 8, '0') + "\"/>";
    const auto flames =
        readPalettes(PaletteFormat::flame, "<palettes><palette name=\"a&#10;b\"" + data +
                                               "<palette name=\"&#x1b;[2J&#x9b;&#127;\"" + data +
                                               "<palette name=\"b\"" + data + "</palettes>");
    ASSERT_EQ(flames.size(), 3u);
    EXPECT_EQ(flames[0].name, "a?b");
    EXPECT_EQ(flames[1].name, "?[2J??");
    EXPECT_EQ(flames[2].name, "b");

    const std::string titled = "g { gradient: title=\"t\x1b[2J\" index=0 color=0 }\n";
    EXPECT_EQ(readPalettes(PaletteFormat::ultraFractalGradient, titled)[0].name, "t?[2J");
    // A reader's message may quote the file: it is text as well.
    EXPECT_EQ(
        testing::readingError(PaletteFormat::ultraFractalGradient, "g\x1b[2J { gradient: index=0"),
        "the file ends inside the gradient 'g?[2J'");
}

TEST(PaletteNames, EveryWrittenNameFieldHoldsPrintableTextOnOneLine) {
    const Palette hostile = variedPalette("a\nb" + kTerminalCodes);
    const Palette plain = variedPalette("a?b" + kTerminalCodesShown);
    for (PaletteFormat format : {PaletteFormat::gimpPalette, PaletteFormat::gimpGradient,
                                 PaletteFormat::ultraFractalGradient, PaletteFormat::flame}) {
        SCOPED_TRACE(std::string(fileEnding(format)));
        const std::string written = writePalette(format, hostile);
        EXPECT_EQ(written, writePalette(format, plain));
        EXPECT_EQ(readPalettes(format, written)[0].name, plain.name);
    }
}

}  // namespace
}  // namespace krombix
