// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/folder_names.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/cp437.h"

namespace krombix {
namespace {

TEST(LoadableName, NamesThatLineEntryCannotGiveAreMadeOnesItCan) {
    const struct {
        const char* disk;
        const char* folder;
    } cases[] = {
        {"blues.map", "blues.map"},
        {"café.map", "café.map"},  // é is in code page 437
        {"Ünïcode-ß½.map", "Ünïcode-ß½.map"},
        {"my palette.map", "my_palette.map"},
        {"blues (1).map", "blues_(1).map"},
        {"a,b.map", "a_b.map"},
        {"star*.map", "star_.map"},
        {"what?.map", "what_.map"},
        {"tab\there.map", "tab_here.map"},
        {"del\x7f.map", "del_.map"},
        {"house⌂.map", "house⌂.map"},
        {"€.map", "_.map"},
        {"日本.map", "__.map"},
        {"bad\xff.map", "bad_.map"},
        {"none", "none_"},
        {"NONE", "NONE_"},
        {"None", "None"},
    };
    for (const auto& [disk, folder] : cases) EXPECT_EQ(loadableName(disk), folder) << disk;
}

TEST(LoadableName, ALongNameIsCutBeforeItsExtension) {
    const std::string stem(300, 'a');
    EXPECT_EQ(loadableName(stem + ".map"), std::string(251, 'a') + ".map");
    EXPECT_EQ(loadableName(std::string(255, 'b')), std::string(255, 'b'));
    // Each é takes two bytes on the file system, which holds no more than 255 of them.
    const std::string accented =
        loadableName(std::string(200, 'x') + "éééééééééééééééééééééééééééééééééééééé.map");
    EXPECT_LE(accented.size(), 255u);
    EXPECT_EQ(accented.substr(accented.size() - 4), ".map");
    const std::string noExtension =
        loadableName(std::string(290, 'c') + "." + std::string(40, 'd'));
    EXPECT_EQ(noExtension.size(), 255u);
}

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

}  // namespace
}  // namespace krombix
