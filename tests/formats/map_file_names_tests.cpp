// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/map_file_names.h"

#include <gtest/gtest.h>

namespace krombix {
namespace {

TEST(MapFileNames, TitlesBecomeShortNamesThatLineEntryTypesAndPloadOpens) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"fire", "fire.map"},
        {"south-sea-bather", "south-se.map"},
        {"facial-treescape 6", "facial-t.map"},
        {"my palette", "my_palet.map"},
        {"a  b", "a_b.map"},
        {"..hidden", "hidden.map"},
        {"_x_", "x.map"},
        {"abcdefg.hij", "abcdefg.map"},
        {"abcdefg_hij", "abcdefg.map"},
        {"abcdefg-hij", "abcdefg.map"},
        {"café", "caf.map"},
        {"", "palette.map"},
        {"???", "palette.map"},
        {"none", "palette.map"},
        {"NONE", "palette.map"},
        {"none!", "palette.map"},
        {"nonesuch", "nonesuch.map"},
    };
    for (const auto& [title, name] : cases) {
        MapFileNames names;
        EXPECT_EQ(names.nameFor(title), name) << title;
    }
}

TEST(MapFileNames, EachNameIsUnlikeTheFolderOnesAndThoseBeforeItLetterCaseAside) {
    MapFileNames names({"Fire.MAP", "fire-2.map", "notes.txt"});
    EXPECT_EQ(names.nameFor("fire"), "fire-3.map");
    EXPECT_EQ(names.nameFor("FIRE"), "FIRE-4.map");
    EXPECT_EQ(names.nameFor("notes.txt"), "notes.tx.map");
    EXPECT_EQ(names.nameFor("south-sea-bather"), "south-se.map");
    EXPECT_EQ(names.nameFor("south-sea-bather"), "south-2.map");
    EXPECT_EQ(names.nameFor("south-sea-b"), "south-3.map");
    // The numbered names stay within 12 characters however many there are.
    std::string last;
    for (int i = 0; i < 1200; ++i) last = names.nameFor("abcdefgh").value();
    EXPECT_EQ(last, "abc-1200.map");
    EXPECT_LE(last.size(), 12u);
}

TEST(MapFileNames, NoNameIsGivenOnceEveryNumberedFormIsTaken) {
    MapFileNames names;
    // x.map, then x-2.map to x-999999.map.
    for (unsigned i = 1; i < 1000000; ++i) ASSERT_TRUE(names.nameFor("x").has_value()) << i;
    EXPECT_EQ(names.nameFor("x"), std::nullopt);
}

}  // namespace
}  // namespace krombix
