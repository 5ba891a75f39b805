// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/adobe_colour_table.h"

#include <gtest/gtest.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;

std::string table(std::string_view tail = {}) {
    std::string bytes(768, '\0');
    bytes[0] = '\xFF';
    bytes[3 * 255 + 2] = '\x80';
    return bytes + std::string(tail);
}

TEST(AdobeColourTable, ReadsAllEntriesOrAsManyAsTheCountSays) {
    const Palette all = readAdobeColourTable(table());
    EXPECT_EQ(all.colours[0], (Rgb{255, 0, 0}));
    EXPECT_EQ(all.colours[255], (Rgb{0, 0, 128}));
    EXPECT_TRUE(all.notes.empty());

    const Palette counted = readAdobeColourTable(table(std::string("\x00\x10\x00\x03", 4)));
    EXPECT_EQ(counted.colours[255], (Rgb{0, 0, 0})) << "past the count of 16";
    EXPECT_EQ(counted.notes, (std::vector<std::string>{"the transparent index 3 is not kept",
                                                       "16 colours: entries 16 to 255 are black"}));
}

TEST(AdobeColourTable, WritesAllColoursInUseAndNoTransparentIndex) {
    const std::string bytes = writeAdobeColourTable(readAdobeColourTable(table()));
    EXPECT_EQ(bytes, table(std::string("\x01\x00\xFF\xFF", 4)));
}

TEST(AdobeColourTable, RefusesOtherSizesAndCounts) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "an Adobe colour table is 768 or 772 bytes long, not 0"},
        {table().substr(0, 767), "an Adobe colour table is 768 or 772 bytes long, not 767"},
        {table("\x01"), "an Adobe colour table is 768 or 772 bytes long, not 769"},
        {table(std::string("\x00\x00\xFF\xFF", 4)), "a count of 0 colours is outside 1..256"},
        {table(std::string("\xFF\xFF\xFF\xFF", 4)), "a count of 65535 colours is outside 1..256"},
    };
    for (const auto& [bytes, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::adobeColourTable, bytes), message);
    }
}

}  // namespace
}  // namespace krombix
