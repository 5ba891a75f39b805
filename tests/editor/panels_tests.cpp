// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "state/palette_store.h"
#include "support/scenario.h"

namespace krombix::testing {
namespace {

EditorSetup entry(int index, std::int16_t red, std::int16_t green, std::int16_t blue) {
    return [=](PaletteStore& store) {
        auto i = static_cast<std::size_t>(index);
        store.working.red[i] = red;
        store.working.green[i] = green;
        store.working.blue[i] = blue;
    };
}

// Digits start one column after the sign position that each value is printed from.
std::string digitsAt(const Scenario& scenario, int row, int column, std::string_view digits) {
    return scenario.text(row, column, column + static_cast<int>(digits.size()) - 1);
}

TEST(Panels, ShowTheWorkedExampleOfColourNumberSeven) {
    // ray# on col# 7 with 0.5, 0.25 and 1 stores 128, 64 and 255.
    Scenario scenario;
    scenario.select(5).up(7).right().enter().type("0.5\r0.25\r1\r").run();

    struct Expected {
        int row, column;
        const char* digits;
    };
    for (const Expected& cell : std::initializer_list<Expected>{
             {4, 28, "32 "},
             {6, 28, "16 "},
             {8, 28, "63 "},
             {10, 28, "4132896 "},
             {12, 27, "NONE"},
             {4, 57, ".5079365 "},
             {6, 57, ".2539683 "},
             {8, 57, "1 "},
             {10, 56, " 128  64  255 "},
             {12, 62, " 7 "},
         }) {
        EXPECT_EQ(digitsAt(scenario, cell.row, cell.column, cell.digits), cell.digits)
            << "row " << cell.row << ", column " << cell.column;
        EXPECT_EQ(scenario.colourAt(cell.row, cell.column + 1), 10);
    }
    EXPECT_EQ(scenario.colourWindow(), (Rgb6{32, 16, 63}));
}

TEST(Panels, ShowEveryFractionOfTheSixtyFourLevels) {
    const std::pair<int, const char*> listed[] = {
        {0, " 0 "},
        {1, " 1.587302E-02 "},
        {2, " 3.174603E-02 "},
        {3, " 4.761905E-02 "},
        {4, " 6.349207E-02 "},
        {5, " 7.936508E-02 "},
        {6, " .0952381 "},
        {7, " .1111111 "},
        {21, " .3333333 "},
        {32, " .5079365 "},
        {33, " .5238096 "},
        {42, " .6666667 "},
        {53, " .8412699 "},
        {60, " .952381 "},
        {61, " .968254 "},
        {62, " .984127 "},
        {63, " 1 "},
    };
    for (int k = 0; k <= 63; ++k) {
        Scenario scenario;
        scenario.run(entry(0, toScale255(static_cast<float>(k)), 0, 0));
        std::string shown = scenario.text(4, 56, 74);
        std::string item = shown.substr(0, shown.find(' ', 1) + 1);
        EXPECT_EQ(scenario.text(4, 56 + static_cast<int>(item.size()), 74),
                  std::string(19 - item.size(), ' '))
            << "k " << k;
        if (k >= 6 && k <= 62) {
            EXPECT_EQ(item.substr(0, 2), " .") << "k " << k << " in fixed form: " << item;
            EXPECT_LE(item.size(), 10u);
        }
        for (const auto& [listedK, listedItem] : listed) {
            if (listedK == k) {
                EXPECT_EQ(item, listedItem) << "k " << k;
            }
        }
    }
}

TEST(Panels, FillTheColourWindowBoxExactly) {
    Scenario scenario;
    scenario.run(entry(0, 255, 255, 255));
    EXPECT_EQ(scenario.colourWindow(), (Rgb6{63, 63, 63}));
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 140; ++x) {
            bool inside = x >= 6 && x <= 129 && y >= 9 && y <= 132;
            EXPECT_EQ(scenario.pixel(x, y) == 2, inside) << x << "," << y;
        }
    }
}

TEST(Panels, ShowWhiteWithItsPackedValue) {
    Scenario scenario;
    scenario.run(entry(0, 255, 255, 255));
    EXPECT_EQ(scenario.text(4, 27, 30), " 63 ");
    EXPECT_EQ(scenario.text(10, 27, 35), " 4144959 ");
    EXPECT_EQ(scenario.text(10, 56, 70), " 255  255  255 ");
    EXPECT_EQ(scenario.text(4, 56, 58), " 1 ");
}

TEST(Panels, ShowOutOfRangeEntriesAsStoredAndClampTheWindowColour) {
    // A register refuses levels above 63 or below 0: the window shows them clamped, the panels
    // the stored values, and the loop goes on.
    Scenario scenario;
    scenario.right().run(entry(0, 300, -40, 20));
    ASSERT_FALSE(scenario.ended());
    EXPECT_EQ(scenario.text(4, 27, 30), " 74 ");
    EXPECT_EQ(scenario.text(6, 27, 30), "-10 ");
    EXPECT_EQ(scenario.text(10, 56, 69), " 300 -40  20  ");
    EXPECT_EQ(scenario.colourWindow(), (Rgb6{63, 0, 5}));
    EXPECT_EQ(scenario.text(14, 17, 21), "GREEN") << "the loop went on";

    // Up on green wraps red (74 > 63) to 0 and leaves green below 0, stepped once.
    Scenario stepped;
    stepped.right().up().run(entry(0, 300, -40, 20));
    EXPECT_EQ(stepped.text(10, 56, 69), " 0 -36  20    ");
    EXPECT_EQ(stepped.colourWindow(), (Rgb6{0, 0, 5}));
}

TEST(Panels, AnEntryThatPacksToMinusOneLeavesTheWindowAsItWas) {
    // On the 0..63 scale entry 1 is (-1, 0, 0) and entry 3 (255, -1, 0): both pack to -1,
    // which the register takes as "keep your colour". Entry 2 (252, -1, 1) is refused and shows
    // clamped.
    TemporaryFolder folder;
    InFolder inFolder(folder);
    std::string map = "0 255 0\r\n-4 0 0\r\n1020 -4 4\r\n1032 -4 0\r\n";
    for (int line = 4; line < kPaletteSize; ++line) map += "0 0 0\r\n";
    writeFileBytes(folder.file("odd.map"), map);
    struct Case {
        const char* steps;  // Up and Down on col#, after the load
        Rgb6 window;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", {0, 63, 0}},
             {"u", {0, 63, 0}},
             {"uu", {63, 0, 1}},
             {"uud", {63, 0, 1}},
             {"uuu", {63, 0, 1}},
         }) {
        Scenario scenario;
        scenario.select(7).enter().type("odd.map\r").left(2);
        for (const char* step = c.steps; *step != '\0'; ++step) {
            *step == 'u' ? scenario.up() : scenario.down();
        }
        scenario.run();
        ASSERT_FALSE(scenario.ended()) << c.steps;
        EXPECT_EQ(scenario.colourWindow(), c.window) << "steps " << c.steps;
        if (std::string_view(c.steps) == "u") {
            EXPECT_EQ(scenario.text(4, 27, 29), "-1 ") << "the panels show the value as it is";
        }
    }
}

TEST(Panels, WideValuesRunPastTheirCells) {
    Scenario scenario;
    scenario.run(entry(0, -32768, -32768, -32768));
    EXPECT_EQ(scenario.text(10, 56, 76), "-32768 -32768 -32768 ");
}

}  // namespace
}  // namespace krombix::testing
