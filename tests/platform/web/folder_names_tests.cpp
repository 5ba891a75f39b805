// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/folder_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "support/scenario.h"

namespace krombix {
namespace {

using testing::TemporaryFolder;

TEST(FolderNames, FindTheOneNameInAnotherCase) {
    const std::vector<std::string> names = {"fire.map", "Blues.MAP", "blues.map", "café.map"};
    EXPECT_EQ(onlyNameInOtherCase("FIRE.MAP", names), "fire.map");
    EXPECT_EQ(onlyNameInOtherCase("Fire.Map", names), "fire.map");
    EXPECT_EQ(onlyNameInOtherCase("BLUES.MAP", names), std::nullopt);  // two candidates
    EXPECT_EQ(onlyNameInOtherCase("ICE.MAP", names), std::nullopt);
    EXPECT_EQ(onlyNameInOtherCase("FIRE.MA", names), std::nullopt);
    // Only ASCII letters change case: É is not é.
    EXPECT_EQ(onlyNameInOtherCase("CAFÉ.MAP", names), std::nullopt);
    EXPECT_EQ(onlyNameInOtherCase("CAFé.MAP", names), "café.map");
}

// The folder is the working directory, as in the page.
class InFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }

    TemporaryFolder folder_;
    char previous_[PATH_MAX] = {};
};

TEST_F(InFolder, ReadsAnAbsentNameFromTheOneFileInAnotherCase) {
    testing::writeFileBytes(folder_.file("fire.map"), "1 2 3\r\n");
    testing::writeFileBytes(folder_.file("Ice.map"), "1 2 3\r\n");
    testing::writeFileBytes(folder_.file("ICE.MAP"), "1 2 3\r\n");
    FolderFileSystem files;
    EXPECT_EQ(files.pathForReading("FIRE.MAP"), "fire.map");
    EXPECT_EQ(files.pathForReading("fire.map"), "fire.map");
    EXPECT_EQ(files.pathForReading("ICE.MAP"), "ICE.MAP");  // present as it is
    EXPECT_EQ(files.pathForReading("ice.map"), "ice.map");  // two others: none is chosen
    EXPECT_EQ(files.pathForReading("./FIRE.MAP"), "./FIRE.MAP");
    EXPECT_EQ(files.pathForReading("NONE.MAP"), "NONE.MAP");
    EXPECT_EQ(files.pathForReading(""), "");
}

}  // namespace
}  // namespace krombix
