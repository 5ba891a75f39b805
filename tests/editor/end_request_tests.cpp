// SPDX-License-Identifier: GPL-2.0-or-later
// The program asked from outside to end (a signal, the display gone) ends at its next wait,
// through its end steps.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/scenario.h"

namespace krombix::testing {
namespace {

constexpr int kSave = 8;
constexpr int kLoad = 7;

std::size_t filesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// Asked to end during the success tones, which sound before the close: the user would lose the
// palette just saved.
TEST(EndRequest, DuringASavesTonesTheSaveIsCompletedAndTheProgramEnds) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    const std::string target = folder.file("saved.map");
    writeFileBytes(target, "old\r\n");
    Scenario scenario;
    scenario.select(kSave).enter().type("saved.map\r");
    scenario.machine().requestEndAt(Instant{1});
    scenario.run();

    ASSERT_TRUE(scenario.ended());
    EXPECT_EQ(scenario.exitStatus(), 0);
    EXPECT_TRUE(scenario.machine().finished());
    std::string expected;
    for (int entry = 0; entry < 256; ++entry) expected += "0 0 0\r\n";
    EXPECT_EQ(readFileBytes(target), expected);
    EXPECT_EQ(filesIn(folder.path()), 1u) << "nothing left beside the file";
    EXPECT_LT(scenario.machine().tones().size(), 9u) << "it ended in the tones, not after them";
    EXPECT_FALSE(scenario.machine().toneStops().empty()) << "the sounding tone was stopped";
}

TEST(EndRequest, WhileWaitingForAKeyTheProgramEndsWithNothingWritten) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    struct Case {
        const char* where;
        int item;  // 0: the menu
    };
    for (const Case& c : {Case{"in the menu", 0}, Case{"at the file-name question", kSave},
                          Case{"after a failed load", kLoad}}) {
        SCOPED_TRACE(c.where);
        Scenario scenario;
        if (c.item != 0) scenario.select(c.item).enter();
        if (c.item == kLoad) scenario.type("missing.map\r");
        scenario.machine().requestEndAt(std::chrono::seconds(30));
        scenario.run();
        EXPECT_TRUE(scenario.ended());
        EXPECT_EQ(scenario.exitStatus(), 0);
        EXPECT_EQ(scenario.machine().now(), std::chrono::seconds(30)) << "it ended at once";
        EXPECT_EQ(filesIn(folder.path()), 0u);
    }
}

}  // namespace
}  // namespace krombix::testing
