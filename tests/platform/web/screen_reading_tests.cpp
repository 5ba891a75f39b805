// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/screen_reader.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "commands/message_row.h"
#include "core/menu_bar.h"
#include "support/scenario.h"

namespace krombix {
namespace {

using testing::InFolder;
using testing::Scenario;
using testing::TemporaryFolder;

ScreenReading readAfter(Scenario& scenario) {
    return readScreen(scenario.run().screen());
}

TEST(ScreenReading, ReadsTheFreshScreenAtTheMenuBar) {
    Scenario scenario;
    const ScreenReading reading = readAfter(scenario);
    EXPECT_EQ(reading.message, "HIT 0 TO ZERO OUT A PALETTE");
    EXPECT_EQ(reading.menuItem, "RED");
    EXPECT_EQ(reading.menuPosition, 1);
    EXPECT_EQ(reading.entry,
              "colour 0: red 0 of 63, green 0 of 63, blue 0 of 63; ray trace 0, 0, 0");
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
    EXPECT_EQ(reading.entry,
              "colour 2: red 0 of 63, green 0 of 63, blue 0 of 63; ray trace 0, 0, 0");
    EXPECT_TRUE(reading.atMenuBar);
    Scenario stepped;
    stepped.select(menu::kBlue).down(1);
    EXPECT_EQ(readAfter(stepped).entry,
              "colour 0: red 0 of 63, green 0 of 63, blue 63 of 63; ray trace 0, 0, 1");
    // Fractions below 0.1, which the screen prints with an exponent, read as plain decimals.
    Scenario typed;
    typed.select(menu::kRayTrace).enter().type("0.9\r0.45\r0.01\r");
    EXPECT_EQ(readAfter(typed).entry,
              "colour 0: red 57 of 63, green 28 of 63, blue 1 of 63; "
              "ray trace 0.9047619, 0.4444444, 0.01587302");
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

TEST(ScreenReading, WritesNumbersAsPlainDecimals) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"0", "0"},
        {"1", "1"},
        {".0952381", "0.0952381"},
        {"-.5", "-0.5"},
        {"1.587302E-02", "0.01587302"},
        {"-7.936508E-02", "-0.07936508"},
        {"1E-08", "0.00000001"},
        {"1.234568E+07", "12345680"},
        {"1E+38", "100000000000000000000000000000000000000"},
        {"2.5E+00", "2.5"},
        {"1E-0x", "1E-0x"},  // not a number the screen prints: left as it is
    };
    for (const auto& [shown, plain] : cases) EXPECT_EQ(plainDecimal(shown), plain) << shown;
}

// The success tones start while the question still shows the name: the name typed, or the
// palette name for an empty answer. Nothing else, and no other tone, says anything.
TEST(ScreenReading, TellsASaveAndALoadAsTheirSuccessTonesStart) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    Scenario saving;
    saving.select(menu::kSave).enter().type("kept.map");
    EXPECT_EQ(readSignal(saving.run().screen(), kFirstSuccessTone), "Saved kept.map");
    EXPECT_EQ(readSignal(saving.screen(), kFirstSuccessTone + 50), "");

    Scenario again;
    again.select(menu::kSave).enter().type("kept.map\r").enter();
    EXPECT_EQ(readSignal(again.run().screen(), kFirstSuccessTone), "Saved KEPT.MAP");

    Scenario loading;
    loading.select(menu::kLoad).enter().type("kept.map");
    EXPECT_EQ(readSignal(loading.run().screen(), kFirstSuccessTone), "Loaded kept.map");

    Scenario menuBar;
    EXPECT_EQ(readSignal(menuBar.run().screen(), kFirstSuccessTone), "");
    EXPECT_EQ(readSignal(ScreenImage{}, kFirstSuccessTone), "");
}

TEST(ScreenReading, ReadsNothingOffTheGraphicsScreen) {
    EXPECT_EQ(readScreen(ScreenImage{}), ScreenReading{});
}

}  // namespace
}  // namespace krombix
