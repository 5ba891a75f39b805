// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_library.h"

#include <gtest/gtest.h>

#include <string>

namespace krombix {
namespace {

TEST(PaletteLibrary, AHeaderNamesEachCollectionAndItsPalettesThenTheirEntriesAsDifferences) {
    Palette first;
    first.name = "a \"quoted\" \\ name";
    first.colours[0] = {10, 20, 30};
    first.colours[1] = {5, 20, 255};
    Palette second;
    second.name = "two";
    second.colours.fill({1, 2, 3});
    const std::string library =
        writePaletteLibrary({{"Set", "from here", "GPL-3+", {first}}, {"Other", "", "", {second}}});
    const std::string json =
        R"({"collections":[{"title":"Set","source":"from here","licence":"GPL-3+","names":)"
        R"(["a \"quoted\" \\ name"]},{"title":"Other","source":"","licence":"","names":["two"]}]})";
    ASSERT_EQ(library.size(), 8 + json.size() + 2 * 768);
    EXPECT_EQ(library.substr(0, 4), "KRL1");
    EXPECT_EQ(static_cast<unsigned char>(library[4]) + 256 * static_cast<unsigned char>(library[5]),
              json.size());
    EXPECT_EQ(library.substr(6, 2), std::string(2, '\0'));
    EXPECT_EQ(library.substr(8, json.size()), json);
    const auto byte = [&](std::size_t at) {
        return static_cast<unsigned char>(library[8 + json.size() + at]);
    };
    // 10 20 30, then 5 20 255 as -5 0 +225, then back to 0 0 0 as -5 -20 -255.
    const unsigned char firstEntries[] = {10, 20, 30, 251, 0, 225, 251, 236, 1, 0, 0, 0};
    for (std::size_t i = 0; i < std::size(firstEntries); ++i) EXPECT_EQ(byte(i), firstEntries[i]);
    EXPECT_EQ(byte(768), 1);
    EXPECT_EQ(byte(768 + 2), 3);
    EXPECT_EQ(byte(768 + 3), 0);  // the same colour again
}

}  // namespace
}  // namespace krombix
