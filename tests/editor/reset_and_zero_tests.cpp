// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "state/palette_store.h"
#include "support/scenario.h"

namespace krombix::testing {
namespace {

constexpr int kLoad = 7;
constexpr int kReset = 9;

EditorSetup greyEntryZero() {
    return [](PaletteStore& store) {
        store.working.red[0] = 128;
        store.working.green[0] = 128;
        store.working.blue[0] = 128;
    };
}

TEST(Reset, BeforeAnyLoadZeroesTheWorkingTable) {
    Scenario scenario;
    scenario.select(kReset).enter().run(greyEntryZero());
    EXPECT_EQ(scenario.text(10, 56, 69), " 0  0  0      ");
    EXPECT_TRUE(scenario.machine().beeps().empty());
}

TEST(Reset, AfterALoadBringsBackThePaletteAsLoaded) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += "40 80 120\r\n";
    writeFileBytes(folder.file("p.map"), bytes);
    Scenario scenario;
    // Load, zero the palette, then reset: entry 0 and entry 200 both come back.
    scenario.select(kLoad).enter().type("p.map\r").type("0y");
    scenario.right(2).enter().left(4).up(200).run();
    EXPECT_EQ(scenario.text(10, 56, 69), " 40  80  120  ");
    EXPECT_EQ(scenario.text(12, 62, 66), " 200 ");
}

TEST(ZeroOut, AsksAndTakesOnlyYOrN) {
    struct Case {
        const char* keys;
        const char* entry;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"0y", " 0  0  0      "},
             {"0Y", " 0  0  0      "},
             {"0n", " 128  128  128"},
             {"0N", " 128  128  128"},
             {"0x\r\x1bq0y", " 0  0  0      "},
         }) {
        Scenario scenario;
        scenario.type(c.keys).run(greyEntryZero());
        EXPECT_EQ(scenario.text(10, 56, 69), c.entry) << c.keys;
        EXPECT_EQ(scenario.text(16, 3, 60), std::string(58, ' ')) << c.keys;
        EXPECT_FALSE(scenario.ended()) << c.keys << ": Esc at the question is ignored";
    }
}

TEST(ZeroOut, IgnoresArrowsAndKeepsTheQuestionUntilAnswered) {
    Scenario scenario;
    scenario.right(4).type("0").up().down().run(greyEntryZero());
    EXPECT_EQ(scenario.text(16, 15, 57), "ZEROING OUT PALETTE - ARE YOU SURE? (Y / N)");
    EXPECT_EQ(scenario.colourAt(16, 15), 10);

    Scenario answered;
    answered.right(4).type("0").up().type("y").run(greyEntryZero());
    EXPECT_EQ(answered.text(12, 62, 64), " 0 ") << "the arrow did not step the colour number";
    EXPECT_EQ(answered.text(14, 35, 38), "COL#") << "the highlight stays";
    EXPECT_EQ(answered.colourWindow(), (Rgb6{0, 0, 0}));
}

}  // namespace
}  // namespace krombix::testing
