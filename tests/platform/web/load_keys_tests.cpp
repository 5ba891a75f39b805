// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/load_keys.h"

#include <gtest/gtest.h>

#include "core/menu_bar.h"
#include "support/scenario.h"
#include "web/screen_reader.h"

namespace krombix {
namespace {

using testing::Scenario;
using testing::TemporaryFolder;

constexpr Key kRight = extendedKey(scan::kRight);
constexpr Key kEnter = ordinaryKey(13);

TEST(LoadKeys, ReachPloadFromEveryItemAndTypeTheName) {
    EXPECT_EQ(keysToLoad(menu::kLoad, "a"), (std::vector<Key>{kEnter, ordinaryKey('a'), kEnter}));
    EXPECT_EQ(keysToLoad(menu::kRayTrace, "a").size(), 4U);
    EXPECT_EQ(keysToLoad(menu::kRed, "a").size(), 9U);
    EXPECT_EQ(keysToLoad(menu::kReset, "a").size(), 10U);  // round the bar
    // Typed as the keyboard types them: é is 130 in the code page, € is none of it.
    EXPECT_EQ(keysToLoad(menu::kLoad, "\xC3\xA9\xE2\x82\xAC"),
              (std::vector<Key>{kEnter, ordinaryKey(130), ordinaryKey('?'), kEnter}));
    EXPECT_EQ(keysToLoad(menu::kLoad, "\xFF"),
              (std::vector<Key>{kEnter, ordinaryKey('?'), kEnter}));
    EXPECT_EQ(keysToLoad(menu::kLoad, "\x01"),
              (std::vector<Key>{kEnter, ordinaryKey('?'), kEnter}));
}

TEST(LoadKeys, LoadTheFileFromWhereverTheMenuStands) {
    TemporaryFolder folder;
    std::string map;
    for (int i = 0; i < 256; ++i) map += "252 8 4\r\n";
    testing::writeFileBytes(folder.file("fire.map"), map);
    for (int position : {menu::kRed, menu::kLoad, menu::kReset}) {
        Scenario scenario;
        scenario.right(position - 1);
        for (const Key& key : keysToLoad(position, folder.file("fire.map"))) scenario.press(key);
        const ScreenReading reading = readScreen(scenario.run().screen());
        EXPECT_EQ(reading.menuItem, "PLOAD") << position;
        // The end of the long name stays beyond what the editor clears.
        EXPECT_TRUE(reading.atMenuBar) << position << ": " << scenario.text(16);
        EXPECT_EQ(
            reading.entry,
            "colour 0: red 62 of 63, green 2 of 63, blue 1 of 63; ray trace 0.984127, 0.03174603, "
            "0.01587302")
            << position;
    }
}

}  // namespace
}  // namespace krombix
