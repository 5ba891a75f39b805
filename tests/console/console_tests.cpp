// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/screen_text.h"
#include "platform/headless/headless_machine.h"
#include "services/failure.h"

namespace krombix {
namespace {

class ConsoleOnMachine : public ::testing::Test {
protected:
    HeadlessMachine machine;
    EndSteps endSteps;
    Console console{machine, endSteps};
};

TEST_F(ConsoleOnMachine, ModeSwitchResetsTheGrid) {
    EXPECT_EQ(console.screen().mode, DisplayMode::Text);
    console.setDisplayMode(kGraphicsMode);
    EXPECT_EQ(console.textColour(), 15);
    console.setTextColour(10);
    console.moveCursor(30, 5);
    console.printLine("x");

    console.setDisplayMode(kGraphicsMode);
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(console.textColour(), 15);
    EXPECT_EQ(cellText(console.screen(), 30, 5, 1), " ");

    console.setDisplayMode(kTextMode);
    EXPECT_EQ(console.screen().rows, 25);
    EXPECT_EQ(console.textColour(), 7);
    EXPECT_THROW(console.moveCursor(26, 1), Failure);
}

TEST_F(ConsoleOnMachine, FailedGraphicsSwitchLeavesTheGridAlone) {
    HeadlessMachine plain(false);
    EndSteps steps;
    Console textOnly(plain, steps);
    textOnly.moveCursor(3, 4);
    textOnly.printLine("kept");
    EXPECT_THROW(textOnly.setDisplayMode(kGraphicsMode), Failure);
    EXPECT_EQ(textOnly.cursorRow(), 4);
    EXPECT_EQ(textOnly.textColour(), 7);
    EXPECT_EQ(cellText(textOnly.screen(), 3, 4, 4), "kept");
}

TEST_F(ConsoleOnMachine, PresentsOnlyWhatChanged) {
    console.setDisplayMode(kGraphicsMode);
    console.present();
    console.present();
    EXPECT_EQ(machine.presentCount(), 1);

    console.printLine("a");
    machine.pressKeyAt(ordinaryKey('k'), std::chrono::seconds(2));
    finishNow(console.idle());
    EXPECT_EQ(machine.presentCount(), 2);
    EXPECT_EQ(machine.now(), std::chrono::seconds(2));
    EXPECT_EQ(console.poll(), "k");
}

TEST_F(ConsoleOnMachine, EndStepsStopTheTone) {
    finishNow(console.tone(440, 5));
    endSteps.runAll();
    EXPECT_EQ(machine.toneStops().size(), 1u);
}

TEST_F(ConsoleOnMachine, FinishHandsOverTheScreenAsLeft) {
    console.setDisplayMode(kTextMode);
    console.printLine("bye");
    console.finish();
    ASSERT_TRUE(machine.finalScreen().has_value());
    EXPECT_EQ(cellText(*machine.finalScreen(), 1, 1, 3), "bye");
}

}  // namespace
}  // namespace krombix
