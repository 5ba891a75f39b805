// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include "support/scenario.h"

namespace krombix::testing {
namespace {

// Checks which menu word is highlighted and what is redrawn after keys reach the editor. A test
// queues keys on a Scenario, runs it, then reads the screen; highlightedItem() turns the colours
// on row 14 into an item number from 1 to 9, using the word and column tables side by side. The
// menu starts on item 1.
const char* kHighlighted[] = {"RED",  "GREEN", "BLUE",  "ALL",  "COL#",
                              "RAY#", "PLOAD", "PSAVE", "RESET"};
const int kColumns[] = {12, 17, 24, 30, 35, 41, 47, 54, 61};

// The one highlighted word on row 14, by its colour.
int highlightedItem(const Scenario& scenario) {
    int found = 0;
    for (int item = 1; item <= 9; ++item) {
        // Colour 9 marks the highlight. One column per word is probed, then the text check
        // confirms the whole word in capitals. With no match the result stays 0, which is no item.
        if (scenario.colourAt(14, kColumns[item - 1]) == 9) {
            EXPECT_EQ(found, 0) << "two words highlighted";
            found = item;
            std::string word = kHighlighted[item - 1];
            EXPECT_EQ(scenario.text(14, kColumns[item - 1],
                                    kColumns[item - 1] + static_cast<int>(word.size()) - 1),
                      word);
        }
    }
    return found;
}

TEST(Menu, RightAndLeftMoveTheHighlightWithWrapAround) {
    struct Case {
        int rights, lefts, expected;
    };
    // Nine steps right pass item 9 and return to 1, one step left from 1 lands on 9, and 3 right
    // with 1 left goes to 4 and back to 3.
    for (const Case& c : std::initializer_list<Case>{
             {0, 0, 1}, {1, 0, 2}, {8, 0, 9}, {9, 0, 1}, {0, 1, 9}, {0, 2, 8}, {3, 1, 3}}) {
        Scenario scenario;
        scenario.right(c.rights).left(c.lefts).run();
        EXPECT_EQ(highlightedItem(scenario), c.expected)
            << c.rights << " right, " << c.lefts << " left";
    }
}

TEST(Menu, RightRedrawsRowFourteenOnly) {
    // The key comes later, so that the start-up screen is shown before it.
    Scenario scenario;
    scenario.machine().pressKeyAt(extendedKey(scan::kRight), std::chrono::seconds(1));
    scenario.run();
    const auto& damages = scenario.machine().damages();
    ASSERT_EQ(damages.size(), 2u) << "the start-up screen, then the move";
    const Damage& move = damages.back();
    // Text rows are 16 pixels high and count from 1, so row 14 covers y 208 to 223.
    EXPECT_GE(move.y0, 13 * 16);
    EXPECT_LE(move.y1, 14 * 16 - 1);
    EXPECT_FALSE(move.registersChanged);
    EXPECT_EQ(scenario.text(14, 12, 21), "red  GREEN");
    EXPECT_EQ(scenario.colourAt(14, 12), 15);
}

TEST(Menu, EnterOnTheFirstFiveItemsDoesNothing) {
    for (int item = 1; item <= 5; ++item) {
        Scenario scenario;
        scenario.select(item).run();
        int presentsBefore = scenario.machine().presentCount();
        Scenario withEnter;
        withEnter.select(item).enter().run();
        EXPECT_EQ(withEnter.machine().presentCount(), presentsBefore) << "item " << item;
        EXPECT_TRUE(withEnter.machine().beeps().empty());
        EXPECT_TRUE(withEnter.machine().tones().empty());
    }
}

TEST(Menu, OrdinaryLettersAndOtherExtendedKeysDoNothing) {
    Scenario scenario;
    // As character codes, H, P, M and K equal the scan codes of Up, Down, Right and Left (72, 80,
    // 77, 75), so a plain letter must not be taken for an arrow.
    scenario.type("HPMK");
    for (std::uint8_t code : {scan::kF1, scan::kPageUp, scan::kHome, scan::kF12}) {
        scenario.press(extendedKey(code));
    }
    scenario.run();
    EXPECT_EQ(scenario.machine().presentCount(), 1);
    EXPECT_EQ(highlightedItem(scenario), 1);
    EXPECT_EQ(scenario.text(4, 27, 30), " 0  ");
}

TEST(Menu, ExtendedKeysFromTheSeparateCursorBlockAct) {
    Scenario scenario;
    scenario.press(Key{224, scan::kRight}).run();
    EXPECT_EQ(highlightedItem(scenario), 2);
}

}  // namespace
}  // namespace krombix::testing
