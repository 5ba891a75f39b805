// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/console_speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

namespace krombix {
namespace {

// Gives the speaker the write end of a pipe, which is no console, and checks that it is absent and
// stays silent.
TEST(ConsoleSpeaker, IsAbsentOnAnythingButAVirtualConsole) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ConsoleSpeaker speaker(pipeEnds[1]);
    EXPECT_FALSE(speaker.present());
    speaker.play(440, std::chrono::milliseconds(55));
    speaker.stop();
    ::close(pipeEnds[1]);
    char byte = 0;
    // With the write end closed, an empty pipe reads as 0; a written byte would give 1.
    EXPECT_EQ(::read(pipeEnds[0], &byte, 1), 0) << "nothing was written to the terminal";
    ::close(pipeEnds[0]);
}

}  // namespace
}  // namespace krombix
