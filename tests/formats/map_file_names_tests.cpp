// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/map_file_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace krombix {
namespace {

// The cases the page's own names are checked against too (map_names.test.js).
TEST(MapFileNames, TitlesBecomeShortNamesUnlikeTheFolderOnesAsTheSharedCasesSay) {
    std::ifstream cases(KROMBIX_SOURCE_DIR "/tests/formats/map_file_names_cases.txt");
    ASSERT_TRUE(cases) << "map_file_names_cases.txt";
    std::unique_ptr<MapFileNames> names;
    int asked = 0;
    for (std::string line; std::getline(cases, line);) {
        if (line.starts_with('#')) continue;
        if (line.starts_with('=')) {
            std::istringstream words(line.substr(1));
            std::vector<std::string> taken;
            for (std::string word; words >> word;) taken.push_back(word);
            names = std::make_unique<MapFileNames>(taken);
            continue;
        }
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        ASSERT_TRUE(names) << "a case before any folder: " << line;
        EXPECT_EQ(names->nameFor(line.substr(0, tab)), line.substr(tab + 1)) << line;
        ++asked;
    }
    EXPECT_GT(asked, 20);
}

TEST(MapFileNames, TheNumberedNamesStayWithinTwelveCharactersHoweverManyThereAre) {
    MapFileNames names;
    std::string last;
    for (int i = 0; i < 1200; ++i) last = names.nameFor("abcdefgh").value();
    EXPECT_EQ(last, "abc-1200.map");
}

TEST(MapFileNames, NoNameIsGivenOnceEveryNumberedFormIsTaken) {
    MapFileNames names;
    // x.map, then x-2.map to x-999999.map.
    for (unsigned i = 1; i < 1000000; ++i) ASSERT_TRUE(names.nameFor("x").has_value()) << i;
    EXPECT_EQ(names.nameFor("x"), std::nullopt);
}

}  // namespace
}  // namespace krombix
