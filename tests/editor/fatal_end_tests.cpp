// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "core/fatal_end.h"
#include "platform/headless/headless_machine.h"
#include "state/editor.h"

namespace krombix {
namespace {

struct FatalEndRun {
    HeadlessMachine machine;
    bool endStepRan = false;
    bool ended = false;

    void run(const Failure& failure, bool drawFirst = false) {
        EndSteps endSteps;
        endSteps.add([this] { endStepRan = true; });
        TextFiles files;
        Console console(machine, endSteps);
        if (drawFirst) console.printLine("drawn");
        Editor editor{console, files, endSteps, {}, {}, {}, 0, 1, "none"};
        try {
            finishNow(fatalEnd(editor, failure));
        } catch (const ProgramEnd&) {
            ended = true;
        }
    }
};

TEST(FatalEnd, ReportsTheFailureAndItsPlaceOnStandardOutput) {
    FatalEndRun run;
    run.run(Failure{6, 0x1A2B0042});
    EXPECT_EQ(run.machine.standardOutput(),
              "\r\nOverflow in line No line number in module KROMBIX  at address 1A2B:0042\r\n");
    EXPECT_TRUE(run.endStepRan);
    EXPECT_TRUE(run.ended);
}

TEST(FatalEnd, InternalFailuresCarryNoPlace) {
    FatalEndRun run;
    run.run(Failure{300, 0});
    EXPECT_EQ(run.machine.standardOutput(), "\r\nUnprintable error\r\n");
}

TEST(FatalEnd, AtTheConsoleWaitsForAKeyThatWasNotAlreadyWaiting) {
    FatalEndRun run;
    run.machine.setStandardStreamsAreConsole(true);
    run.machine.pressKey(ordinaryKey('a'));
    run.machine.pressKeyAt(ordinaryKey('b'), std::chrono::seconds(5));
    run.run(Failure{5, 0});
    EXPECT_TRUE(run.ended);
    EXPECT_GE(run.machine.now(), std::chrono::seconds(5)) << "the waiting key was discarded";
    EXPECT_NE(run.machine.standardOutput().find("\r\nHit any key to return to system\r\n"),
              std::string::npos);
}

TEST(FatalEnd, AtTheConsoleWhatWasDrawnShowsBeforeTheReportWaits) {
    FatalEndRun run;
    run.machine.setStandardStreamsAreConsole(true);
    run.machine.pressKeyAt(ordinaryKey('b'), std::chrono::seconds(5));
    run.run(Failure{5, 0}, true);
    EXPECT_EQ(run.machine.presentTimes(), std::vector<Instant>{Instant{0}});
    EXPECT_EQ(run.machine.lastScreen()->cell(1, 1).character, 'd');
}

// A signal while the report waits for its key must not leave the program spinning there.
TEST(FatalEnd, AskedToEndWhileWaitingForTheKeyItEndsThen) {
    FatalEndRun run;
    run.machine.setStandardStreamsAreConsole(true);
    run.machine.requestEndAt(std::chrono::seconds(2));
    run.run(Failure{5, 0});
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.machine.now(), std::chrono::seconds(2));
}

}  // namespace
}  // namespace krombix
