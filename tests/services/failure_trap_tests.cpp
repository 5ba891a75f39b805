// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "services/failure_trap.h"

namespace krombix {
namespace {

enum class TestHandler { First, Second };
enum class TestPoint { Resume };

Failure failure(int number) {
    return Failure{number, 0x12340056};
}

TEST(FailureTrap, TheHandlerArmedLastTakesTheFailure) {
    FailureTrap<TestHandler> trap;
    trap.arm(TestHandler::First);
    trap.arm(TestHandler::Second);
    EXPECT_EQ(trap.take(failure(53)), TestHandler::Second);
    EXPECT_EQ(trap.errorNumber(), 53);
    EXPECT_TRUE(trap.handling());
}

TEST(FailureTrap, ResumingKeepsTheHandlerArmedForTheNextFailure) {
    FailureTrap<TestHandler> trap;
    trap.arm(TestHandler::First);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(trap.take(failure(62)), TestHandler::First);
        EXPECT_EQ(trap.resumeAt(TestPoint::Resume), TestPoint::Resume);
        EXPECT_FALSE(trap.handling());
        EXPECT_EQ(trap.errorNumber(), 0);
    }
}

TEST(FailureTrap, FailuresThatNoHandlerCanTakeGoToTheFatalEnd) {
    auto fatalNumber = [](auto&& raise) -> int {
        try {
            raise();
        } catch (const FatalFailure& fatal) {
            return fatal.failure.number;
        }
        return 0;
    };
    FailureTrap<TestHandler> idle;
    EXPECT_EQ(fatalNumber([&] { idle.take(failure(5)); }), 5) << "nothing armed";

    FailureTrap<TestHandler> internal;
    internal.arm(TestHandler::First);
    EXPECT_EQ(fatalNumber([&] { internal.take(failure(256)); }), 256);

    FailureTrap<TestHandler> nested;
    nested.arm(TestHandler::First);
    nested.take(failure(61));
    EXPECT_EQ(fatalNumber([&] { nested.take(failure(5)); }), 5) << "a failure inside a handler";

    FailureTrap<TestHandler> disarmedWhileHandling;
    disarmedWhileHandling.arm(TestHandler::First);
    disarmedWhileHandling.take(failure(6));
    EXPECT_EQ(fatalNumber([&] { disarmedWhileHandling.disarm(); }), 6);

    FailureTrap<TestHandler> disarmed;
    disarmed.arm(TestHandler::First);
    disarmed.take(failure(6));
    disarmed.resumeAt(TestPoint::Resume);
    disarmed.disarm();
    EXPECT_EQ(fatalNumber([&] { disarmed.take(failure(53)); }), 53);
}

TEST(FailureTrap, ResumingWithoutAFailureRaisesTwenty) {
    FailureTrap<TestHandler> trap;
    try {
        trap.resumeAt(TestPoint::Resume);
        FAIL() << "no failure raised";
    } catch (const Failure& raised) {
        EXPECT_EQ(raised.number, 20);
    }
}

TEST(FailureMessages, KnownNumbersHaveTheirTextsAndOthersAreUnprintable) {
    EXPECT_EQ(failureMessage(6), "Overflow");
    EXPECT_EQ(failureMessage(62), "Input past end of file");
    EXPECT_EQ(failureMessage(75), "Path/File access error");
    EXPECT_EQ(failureMessage(99), "Unprintable error");
}

}  // namespace
}  // namespace krombix
