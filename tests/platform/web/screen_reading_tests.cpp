// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/screen_reader.h"

#include <gtest/gtest.h>

#include "core/menu_bar.h"
#include "support/scenario.h"

namespace krombix {
namespace {

using testing::Scenario;

ScreenReading readAfter(Scenario& scenario) {
    return readScreen(scenario.run().screen());
}

TEST(ScreenReading, ReadsTheFreshScreenAtTheMenuBar) {
    Scenario scenario;
    const ScreenReading reading = readAfter(scenario);
    EXPECT_EQ(reading.message, "HIT 0 TO ZERO OUT A PALETTE");
    EXPECT_EQ(reading.menuItem, "RED");
    EXPECT_EQ(reading.menuPosition, 1);
    EXPECT_EQ(reading.entry, "colour 0: red 0, green 0, blue 0; ray trace 0, 0, 0");
    EXPECT_TRUE(reading.atMenuBar);
    EXPECT_FALSE(reading.typing);
    EXPECT_FALSE(reading.lineEntry);
}

TEST(ScreenReading, FollowsTheMenuAndTheEntryAsTheyAreStepped) {
    Scenario scenario;
    scenario.select(menu::kBlue).up(63).right(menu::kColourNumber - menu::kBlue).up(2);
    const ScreenReading reading = readAfter(scenario);
    EXPECT_EQ(reading.menuItem, "COL#");
    EXPECT_EQ(reading.menuPosition, menu::kColourNumber);
    EXPECT_EQ(reading.entry, "colour 2: red 0, green 0, blue 0; ray trace 0, 0, 0");
    EXPECT_TRUE(reading.atMenuBar);
    Scenario stepped;
    stepped.select(menu::kBlue).down(1);
    EXPECT_EQ(readAfter(stepped).entry, "colour 0: red 0, green 0, blue 63; ray trace 0, 0, 1");
}

TEST(ScreenReading, TellsALineFromAQuestionFromAFailure) {
    Scenario line;
    line.select(menu::kRayTrace).enter();
    const ScreenReading typing = readAfter(line);
    EXPECT_TRUE(typing.lineEntry);
    EXPECT_TRUE(typing.typing);
    EXPECT_FALSE(typing.atMenuBar);
    EXPECT_NE(typing.message, "");

    Scenario question;
    question.type("0");
    const ScreenReading asked = readAfter(question);
    EXPECT_EQ(asked.message, "ZEROING OUT PALETTE - ARE YOU SURE? (Y / N)");
    EXPECT_TRUE(asked.typing);
    EXPECT_FALSE(asked.lineEntry);
    EXPECT_FALSE(asked.atMenuBar);

    Scenario failure;
    failure.select(menu::kLoad).enter().type("absent.map\r");
    const ScreenReading failed = readAfter(failure);
    EXPECT_EQ(failed.message, "UNABLE TO READ FILE FROM DISK - HIT ANY KEY");
    EXPECT_FALSE(failed.typing);
    EXPECT_FALSE(failed.atMenuBar);

    Scenario recovery;
    recovery.select(menu::kLoad).enter().type("absent.map\r ");
    const ScreenReading recovered = readAfter(recovery);
    EXPECT_EQ(recovered.message, "");
    EXPECT_TRUE(recovered.atMenuBar);
}

TEST(ScreenReading, AnnouncesOnlyWhatChanged) {
    ScreenReading before{
        "HIT 0 TO ZERO OUT A PALETTE", "RED", 1, "colour 0: red 0", false, true, false};
    ScreenReading now = before;
    EXPECT_EQ(announcementOf(before, now), "");
    now.entry = "colour 0: red 1";
    EXPECT_EQ(announcementOf(before, now), "colour 0: red 1.");
    now.menuItem = "GREEN";
    now.message = "";
    EXPECT_EQ(announcementOf(before, now), "GREEN. colour 0: red 1.");
    now.message = "UNABLE TO READ FILE FROM DISK - HIT ANY KEY";
    EXPECT_EQ(announcementOf(before, now),
              "UNABLE TO READ FILE FROM DISK - HIT ANY KEY. GREEN. colour 0: red 1.");
}

TEST(ScreenReading, ReadsNothingOffTheGraphicsScreen) {
    EXPECT_EQ(readScreen(ScreenImage{}), ScreenReading{});
}

}  // namespace
}  // namespace krombix
