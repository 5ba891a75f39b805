// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace krombix::testing {
namespace {

// Answers the three ray# questions with typed fractions and checks the resulting entry, the beeps
// and the prompt row. Red, green and blue are asked in turn, each answer ended by Enter; an
// accepted fraction is stored as fraction * 255, rounded. The tests differ in where the keys stop:
// after the last answer the MAP cell shows the entry, and before it the open question can be read.
constexpr int kRayTrace = 6;

// Runs ray# with the typed answers and reads the current entry back from the MAP cell.
std::string entryAfter(std::string_view answers, std::size_t* beeps = nullptr) {
    Scenario scenario;
    scenario.select(kRayTrace).enter().type(answers).run();
    if (beeps != nullptr) *beeps = scenario.machine().beeps().size();
    return scenario.text(10, 56, 69);
}

TEST(RayTrace, AcceptedFractionsSetTheEntry) {
    struct Case {
        const char* answers;
        const char* entry;
    };
    // 0.1 gives 25.5, stored as 26. 1.00000001 is 1 in single precision, so it is accepted. An
    // empty answer counts as 0, the blank inside "0 .5" is skipped, and reading stops at the
    // letter or comma.
    for (const Case& c : std::initializer_list<Case>{
             {"1\r0\r0.5\r", " 255  0  128  "},
             {"0.25\r0.1\r1.00000001\r", " 64  26  255  "},
             {"\r\r\r", " 0  0  0      "},
             {"0.5abc\r0 .5\r0,5\r", " 128  128  0  "},
         }) {
        std::size_t beeps = 99;
        EXPECT_EQ(entryAfter(c.answers, &beeps), c.entry) << c.answers;
        EXPECT_EQ(beeps, 0u) << c.answers;
    }
}

TEST(RayTrace, RefusedValuesBeepAndAskTheSameQuestionAgain) {
    // 1.0000002 stays above 1 in single precision, and 1e39 is beyond its largest value, about
    // 3.4e38.
    for (const char* refused : {"-0.001", "1.001", "1.0000002", "1e39", "0.5%"}) {
        Scenario scenario;
        scenario.select(kRayTrace).enter().type("1\r").type(refused).type("\r").run();
        ASSERT_FALSE(scenario.ended()) << refused;
        EXPECT_EQ(scenario.machine().beeps().size(), 1u) << refused;
        EXPECT_EQ(scenario.text(16, 3, 24), "ray trace GREEN value?") << refused;
        EXPECT_EQ(scenario.text(16, 25, 55), std::string(31, ' ')) << refused << ": row cleared";
        EXPECT_EQ(scenario.colourAt(16, 3), 9);

        Scenario finished;
        finished.select(kRayTrace).enter().type("1\r").type(refused).type("\r0\r0\r").run();
        EXPECT_EQ(finished.text(10, 56, 69), " 255  0  0    ") << refused << ": red stood";
    }
}

TEST(RayTrace, ShowsThePromptsAndClearsTheRowAfterwards) {
    Scenario asking;
    asking.select(kRayTrace).enter().type("0.5").run();
    EXPECT_EQ(asking.text(16, 1, 30), "\xB3 ray trace RED value?   0.5  ");
    EXPECT_EQ(asking.colourAt(16, 27), 10);

    Scenario done;
    done.select(kRayTrace).enter().type("0.5\r0.5\r0.5\r").run();
    EXPECT_EQ(done.text(16, 3, 55), std::string(53, ' '));
    EXPECT_EQ(done.text(4, 56, 65), " .5079365 ") << "128 shows as level 32";
}

TEST(RayTrace, EscInTheEntryOnlyErasesWhatWasTyped) {
    Scenario scenario;
    // Without the erase, the first answer would read 0.71 and red would be 181.
    scenario.select(kRayTrace).enter().type("0.7").esc().type("1\r1\r1\r").run();
    EXPECT_EQ(scenario.text(10, 56, 70), " 255  255  255 ");
}

}  // namespace
}  // namespace krombix::testing
