// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/screen_text.h"
#include "console/text_grid.h"
#include "console/tone_player.h"
#include "console/vga_display.h"
#include "platform/headless/headless_machine.h"

namespace krombix {
namespace {

using std::chrono::milliseconds;

constexpr Key kEnter = ordinaryKey(13);
constexpr Key kEsc = ordinaryKey(27);
constexpr Key kBackspace = ordinaryKey(8);
constexpr Key kTab = ordinaryKey(9);
constexpr Key ctrl(char letter) {
    return ordinaryKey(static_cast<std::uint8_t>(letter - 'A' + 1));
}
constexpr Key kLeft = extendedKey(scan::kLeft);
constexpr Key kRight = extendedKey(scan::kRight);
constexpr Key kHome = extendedKey(scan::kHome);
constexpr Key kEnd = extendedKey(scan::kEnd);
constexpr Key kIns = extendedKey(scan::kInsert);
constexpr Key kDel = extendedKey(scan::kDelete);
constexpr Key kUp = extendedKey(scan::kUp);

// One step of a key script: a text typed key by key, or one key.
struct Step {
    Step(const char* typed) : text(typed) {}
    Step(Key key) : key(key) {}
    std::string text;
    std::optional<Key> key;
};

// A keyboard on a graphics screen, the entry at row 16, column 26 in text colour 10.
struct EntryRig {
    EntryRig() {
        display.setMode(12);
        grid.resetForMode();
        grid.moveCursor(16, 26);
        grid.setTextColour(10);
        endSteps.add([this] { endStepsRan = true; });
    }

    void press(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.key) {
                machine.pressKey(*step.key);
            } else {
                machine.type(step.text);
            }
        }
    }

    // Keys that arrive one millisecond apart, so that the editor waits (and presents) before each.
    void pressSlowly(std::initializer_list<Key> keys) {
        for (Key key : keys) {
            nextKeyTime += milliseconds(1);
            machine.pressKeyAt(key, nextKeyTime);
        }
    }

    void recordMarks() {
        machine.setPresentObserver([this](const ScreenImage& shown, const Damage&) {
            marks.push_back(shown.cursorMark);
            markedCellLit.push_back(cellPixelsAre(shown, shown.cursorMark.row,
                                                  shown.cursorMark.column, 10,
                                                  shown.cursorMark.lowerHalf));
        });
    }

    const ScreenImage& screen() const { return display.screen(); }

    HeadlessMachine machine;
    VgaDisplay display{machine};
    TextGrid grid{display};
    EndSteps endSteps;
    TonePlayer tones{machine, display, endSteps};
    Keyboard keyboard{machine, display, grid, tones, endSteps};
    bool endStepsRan = false;
    Instant nextKeyTime{0};
    std::vector<CursorMark> marks;
    std::vector<bool> markedCellLit;
};

class LineEntry : public ::testing::Test, public EntryRig {};

struct EntryCase {
    const char* name;
    std::vector<Step> keys;
    std::string result;
    std::size_t beeps = 0;
};

TEST_F(LineEntry, EditingKeysGiveTheExpectedText) {
    const std::vector<EntryCase> cases = {
        {"blanks, comma and signs are kept", {"  a,b "}, "  a,b "},
        {"enter at once", {}, ""},
        {"home leaves the text", {"abc", kHome}, "abc"},
        {"overwrite", {"abc", kHome, "x"}, "xbc"},
        {"insert", {"abc", kHome, kIns, "x"}, "xabc"},
        {"ctrl+r is insert", {"abc", ctrl('K'), ctrl('R'), "xy"}, "xyabc"},
        {"insert twice is overwrite", {"abc", kHome, kIns, kIns, "x"}, "xbc"},
        {"esc erases all", {"abc", kEsc, "d"}, "d"},
        {"ctrl+u erases all", {"abc", ctrl('U'), "d"}, "d"},
        {"right at the end enters a blank", {"ab", kRight}, "ab "},
        {"right inside moves", {"ab", kHome, kRight, "x"}, "ax"},
        {"left at the start does nothing", {kLeft, "x"}, "x"},
        {"backspace", {"abc", kBackspace}, "ab"},
        {"backspace inside", {"abc", kLeft, kBackspace}, "ac"},
        {"backspace at the start deletes under the cursor", {"abc", kHome, kBackspace}, "bc"},
        {"backspace on nothing", {kBackspace, "a"}, "a"},
        {"del under the cursor", {"abc", kLeft, kDel}, "ab"},
        {"del at the end does nothing", {"abc", kDel}, "abc"},
        {"tab to the next multiple of 8", {"ab", kTab, "c"}, "ab      c"},
        {"tab at a multiple of 8 enters 8", {"12345678", kTab, "x"}, "12345678        x"},
        {"end after home", {"abc", kHome, kEnd, "d"}, "abcd"},
        {"ctrl+n is end", {"abc", ctrl('K'), ctrl('N'), "d"}, "abcd"},
        {"ctrl+end erases to the end",
         {"abcdef", kLeft, kLeft, kLeft, extendedKey(scan::kCtrlEnd)},
         "abc"},
        {"ctrl+e erases to the end", {"abcdef", kHome, kRight, ctrl('E')}, "a"},
        {"word left", {"one two", extendedKey(scan::kCtrlLeft), "T"}, "one Two"},
        {"ctrl+b is word left", {"one.two ", ctrl('B'), ctrl('B'), "O"}, "One.two "},
        {"word right", {"one  two", kHome, extendedKey(scan::kCtrlRight), "T"}, "one  Two"},
        {"ctrl+f is word right", {"a-b", kHome, ctrl('F'), ctrl('F'), "c"}, "a-bc"},
        {"224-prefixed arrows act like the others", {"ab", Key{224, scan::kLeft}, "x"}, "ax"},
        {"up, down and function keys beep",
         {"a", kUp, extendedKey(scan::kDown), extendedKey(scan::kPageUp),
          extendedKey(scan::kPageDown), extendedKey(scan::kF1), extendedKey(scan::kF12), "b"},
         "ab",
         6},
        {"control characters without a role are ignored",
         {"a", ctrl('A'), ctrl('Z'), ordinaryKey(0x1c), "b"},
         "ab"},
        {"code 224 alone is a character", {"a", Key{224, 0}}, "a\xE0"},
    };
    for (const EntryCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        EntryRig rig;
        rig.press(entry.keys);
        rig.press({kEnter});

        EXPECT_EQ(finishNow(rig.keyboard.readLine()), entry.result);
        EXPECT_EQ(rig.machine.beeps().size(), entry.beeps);
        EXPECT_EQ(cellText(rig.screen(), 16, 26, static_cast<int>(entry.result.size())),
                  entry.result);
        EXPECT_EQ(rig.machine.keysLeft(), 0u);
    }
}

TEST_F(LineEntry, ErasedCharactersAreBlankedOnTheScreen) {
    press({"abc", kEsc, "d", kEnter});
    EXPECT_EQ(finishNow(keyboard.readLine()), "d");
    EXPECT_EQ(cellText(screen(), 16, 26, 3), "d  ");
    EXPECT_TRUE(cellPixelsAre(screen(), 16, 27, 0));
    EXPECT_TRUE(cellPixelsAre(screen(), 16, 28, 0));
    EXPECT_EQ(screen().cell(16, 26), (Cell{'d', 10}));
}

TEST_F(LineEntry, DeletingInsideRedrawsTheRestOfTheText) {
    press({"abcd", kHome, kRight, kDel, kEnter});
    EXPECT_EQ(finishNow(keyboard.readLine()), "acd");
    EXPECT_EQ(cellText(screen(), 16, 26, 5), "acd  ");
}

TEST_F(LineEntry, TheLineEndsAfterEnter) {
    press({"abc", kHome, kEnter});
    finishNow(keyboard.readLine());
    EXPECT_EQ(grid.row(), 17);
    EXPECT_EQ(grid.column(), 1);
    EXPECT_FALSE(screen().cursorMark.shown);
}

TEST_F(LineEntry, The256thCharacterIsRefusedWithABeep) {
    const std::string full(255, 'x');
    press({full.c_str(), "y", kHome, "z", kIns, "w", kEnter});
    const std::string line = finishNow(keyboard.readLine());
    EXPECT_EQ(line, "z" + std::string(254, 'x'));  // overwrite still works at the limit
    EXPECT_EQ(machine.beeps().size(), 2u);
}

TEST_F(LineEntry, TabStopsAtTheLengthLimit) {
    const std::string almost(253, 'x');
    press({almost.c_str(), kTab, kEnter});
    EXPECT_EQ(finishNow(keyboard.readLine()), almost + "  ");
    EXPECT_EQ(machine.beeps().size(), 1u);
}

TEST_F(LineEntry, CursorMarkIsShownWhileWaiting) {
    recordMarks();
    pressSlowly({ordinaryKey('a'), ordinaryKey('b'), kIns, kLeft, kEnter});
    EXPECT_EQ(finishNow(keyboard.readLine()), "ab");

    ASSERT_EQ(marks.size(), 5u);
    const int expectedColumns[] = {26, 27, 28, 28, 27};
    const bool expectedLowerHalf[] = {false, false, false, true, true};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(marks[i].shown);
        EXPECT_EQ(marks[i].row, 16);
        EXPECT_EQ(marks[i].column, expectedColumns[i]);
        EXPECT_EQ(marks[i].lowerHalf, expectedLowerHalf[i]);
        EXPECT_EQ(marks[i].attribute, 10);
    }
    EXPECT_TRUE(markedCellLit[0]);  // a blank cell inverted: all in the text colour
    EXPECT_FALSE(screen().cursorMark.shown);
    EXPECT_EQ(cellText(screen(), 16, 26, 3), "ab ");
    EXPECT_TRUE(cellPixelsAre(screen(), 16, 28, 0));
}

TEST_F(LineEntry, EntryWrapsPastColumn80AndMovesBackToTheRowAbove) {
    grid.moveCursor(16, 75);
    recordMarks();
    machine.type("0123456789");
    pressSlowly({kLeft, kLeft, kLeft, kLeft, kLeft, kEnter});
    EXPECT_EQ(finishNow(keyboard.readLine()), "0123456789");

    EXPECT_EQ(cellText(screen(), 16, 75, 6), "012345");
    EXPECT_EQ(cellText(screen(), 17, 1, 4), "6789");
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks[0].row, 17);
    EXPECT_EQ(marks[0].column, 5);
    EXPECT_EQ(marks[4].row, 17);
    EXPECT_EQ(marks[4].column, 1);
    EXPECT_EQ(marks[5].row, 16);
    EXPECT_EQ(marks[5].column, 80);
    EXPECT_EQ(grid.row(), 18);  // below the entry, wherever its cursor stood
    EXPECT_EQ(grid.column(), 1);
}

TEST_F(LineEntry, TextEndingInColumn80EndsOnTheNextRow) {
    grid.moveCursor(16, 71);
    press({"0123456789", kEnter});
    finishNow(keyboard.readLine());
    EXPECT_EQ(grid.row(), 17);
    EXPECT_EQ(grid.column(), 1);
}

TEST_F(LineEntry, EntryOnTheLastScrollingRowScrollsWithItsText) {
    grid.moveCursor(1, 1);
    grid.printItem("top");
    grid.moveCursor(29, 71);
    press({"0123456789abc", kHome, "X", kEnter});
    EXPECT_EQ(finishNow(keyboard.readLine()), "X123456789abc");
    // Reaching column 1 scrolled once and the line end once more.
    EXPECT_EQ(cellText(screen(), 27, 71, 10), "X123456789");
    EXPECT_EQ(cellText(screen(), 28, 1, 4), "abc ");
    EXPECT_EQ(cellText(screen(), 29, 1, 80), std::string(80, ' '));
    EXPECT_EQ(cellText(screen(), 1, 1, 3), "   ");
    EXPECT_EQ(grid.row(), 29);
    EXPECT_EQ(grid.column(), 1);
}

TEST(LineEntryBreak, CtrlCAndCtrlBreakEndTheProgram) {
    for (Key breakKey : {ctrl('C'), Key{0, scan::kBreak}}) {
        EntryRig rig;
        rig.press({"ab", breakKey, "more keys", kEnter});

        EXPECT_THROW(finishNow(rig.keyboard.readLine()), ProgramEnd);
        EXPECT_EQ(rig.machine.standardOutput(), "*Break*\n");
        EXPECT_EQ(rig.machine.keysLeft(), 0u);
        EXPECT_TRUE(rig.endStepsRan);
    }
}

TEST_F(LineEntry, PollGivesKeyTextsWithoutWaitingOrDrawing) {
    press({kUp, Key{224, scan::kUp}, "a", kEnter, Key{0, scan::kF1}, Key{224, 0}});
    const std::vector<std::string> expected = {std::string{'\0', 'H'},
                                               std::string{'\0', 'H'},
                                               "a",
                                               "\r",
                                               std::string{'\0', ';'},
                                               "\xE0",
                                               ""};
    for (const std::string& text : expected) EXPECT_EQ(keyboard.poll(), text);
    EXPECT_EQ(machine.waits(), 0);
    EXPECT_EQ(machine.presentCount(), 0);
}

TEST_F(LineEntry, WaitCharGivesOneCharacterAndPresentsBeforeWaiting) {
    press({kUp});
    machine.pressKeyAt(ordinaryKey('y'), milliseconds(500));
    EXPECT_EQ(finishNow(keyboard.waitChar()), std::string(1, '\0'));
    EXPECT_EQ(machine.presentCount(), 0);
    EXPECT_EQ(finishNow(keyboard.waitChar()), "y");
    EXPECT_EQ(machine.now(), milliseconds(500));
    EXPECT_EQ(machine.presentCount(), 1);
    EXPECT_FALSE(screen().cursorMark.shown);
    EXPECT_THROW(finishNow(keyboard.waitChar()), ScriptExhausted);
}

}  // namespace
}  // namespace krombix
