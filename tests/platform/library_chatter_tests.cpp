// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process/library_chatter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace krombix {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// What a library prints goes nowhere; the end of an uncaught exception, the program's own
// report, still reaches the standard error the program was started with.
TEST(LibraryChatterDeathTest, LibraryLinesGoNowhereAndTheProgramsOwnReportStillShows) {
    EXPECT_DEATH(
        {
            keepLibraryChatterOffTheTerminal();
            std::fputs("ALSA lib chatter\n", stderr);
            std::fflush(stderr);
            // As an exception that nothing catches ends the program.
            try {
                throw std::runtime_error("the program's own end");
            } catch (...) {
                std::terminate();
            }
        },
        AllOf(HasSubstr("the program's own end"), Not(HasSubstr("ALSA lib chatter"))));
}

}  // namespace
}  // namespace krombix
