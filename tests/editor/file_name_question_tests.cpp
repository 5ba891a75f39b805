// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/scenario.h"

namespace krombix::testing {
namespace {

constexpr int kLoad = 7;
constexpr int kSave = 8;

TEST(FileNameQuestion, AnEmptyAnswerBeforeAnyFileCancelsWithABeep) {
    for (int item : {kLoad, kSave}) {
        TemporaryFolder folder;
        InFolder inFolder(folder);
        Scenario scenario;
        scenario.select(item).enter().type("\r").run();
        EXPECT_EQ(scenario.machine().beeps().size(), 1u);
        EXPECT_EQ(scenario.text(16, 3, 55), std::string(53, ' '));
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
        EXPECT_TRUE(scenario.machine().tones().empty()) << "nothing was read or written";
    }
}

TEST(FileNameQuestion, NoneInSmallOrCapitalLettersCancelsButNoneIsAName) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    for (const char* cancel : {"none", "NONE"}) {
        Scenario scenario;
        scenario.select(kSave).enter().type(std::string(cancel) + "\r").run();
        EXPECT_EQ(scenario.machine().beeps().size(), 1u) << cancel;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    Scenario named;
    named.select(kSave).enter().type("None\r").run();
    EXPECT_TRUE(named.machine().beeps().empty());
    EXPECT_TRUE(std::filesystem::exists(folder.file("None")));
    EXPECT_EQ(named.text(12, 27, 30), "NONE") << "the palette name is now None, shown upper-cased";
}

TEST(FileNameQuestion, ANameWithABlankOrACommaIsAskedAgainAtColumn32) {
    for (const char* refused : {"a b", "a,b", " a", "a "}) {
        TemporaryFolder folder;
        InFolder inFolder(folder);
        Scenario scenario;
        scenario.select(kSave).enter().type(std::string(refused) + "\r").type("x").run();
        EXPECT_EQ(scenario.machine().beeps().size(), 1u) << refused;
        EXPECT_EQ(scenario.text(16, 3, 30), "name of MAP file to save as?") << "prompt stands";
        EXPECT_EQ(scenario.text(16, 32, 32), "x") << refused << ": typed again from column 32";
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

        Scenario saved;
        saved.select(kSave).enter().type(std::string(refused) + "\rgood.map\r").run();
        EXPECT_TRUE(std::filesystem::exists(folder.file("good.map"))) << refused;
    }
}

TEST(FileNameQuestion, ThePromptReplacesTheHintForTheRestOfTheRun) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    Scenario scenario;
    scenario.select(kSave).enter().type("p.map\r").run();
    EXPECT_EQ(scenario.text(16, 2, 75), std::string(74, ' '));
}

TEST(FileNameQuestion, ALongAnswerRunsOnOverRowSeventeenAndStaysThere) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    const std::string name(60, 'n');  // columns 32..80, then 11 more on row 17
    Scenario scenario;
    scenario.select(kSave).enter().type(name + "\r").run();
    EXPECT_EQ(scenario.text(16, 56, 80), std::string(25, 'n')) << "the short clear ends at 55";
    EXPECT_EQ(scenario.text(17, 1, 11), std::string(11, 'n'));
    EXPECT_EQ(scenario.text(16, 3, 55), std::string(53, ' '));
    EXPECT_TRUE(std::filesystem::exists(folder.file(name)));
}

TEST(FileNameQuestion, ANameTypedInCodePage437IsTheUtf8NameOnDisk) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    Scenario scenario;
    scenario.select(kSave).enter().type("caf\x82.map\r").run();
    EXPECT_TRUE(std::filesystem::exists(folder.file("café.map")));
}

}  // namespace
}  // namespace krombix::testing
