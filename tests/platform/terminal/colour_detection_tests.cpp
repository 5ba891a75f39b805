// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/colour_detection.h"

#include <gtest/gtest.h>

namespace krombix {
namespace {

using std::chrono::milliseconds;

// Checks how the colour depth is settled, from the environment's values alone, from the text of
// one reply, and by a ColourQuery over time. The query is told when it was sent, is fed replies as
// they come, and is asked for its depth and deadline at instants that the test passes in, so
// nothing here sleeps. The last test checks which terminal names may be sent the query at all.
TEST(AnnouncedColourDepth, ComesFromColorTermOrADirectTerm) {
    struct Case {
        const char* colorTerm;
        const char* term;
        std::optional<ColourDepth> depth;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"truecolor", "xterm-256color", ColourDepth::Direct},
             {"24bit", nullptr, ColourDepth::Direct},
             {nullptr, "xterm-direct", ColourDepth::Direct},
             {"", "foot-direct", ColourDepth::Direct},
             {"yes", "xterm-256color", std::nullopt},
             {nullptr, "xterm-directly", std::nullopt},
             {nullptr, nullptr, std::nullopt},
         }) {
        // No terminfo folders: only the variables count.
        EXPECT_EQ(announcedColourDepth({c.colorTerm, c.term, {}}), c.depth)
            << (c.colorTerm ? c.colorTerm : "(unset)") << " " << (c.term ? c.term : "(unset)");
    }
}

TEST(ColourQueryReply, MustHoldTheColourThatWasSet) {
    struct Case {
        const char* reply;
        bool direct;
    };
    // The colour 12, 34, 56 must follow 38 and 2, with colons or semicolons between. With colons,
    // the field before the 12 may be empty, missing or 0. The digit after ESC P does not decide:
    // P0 with the colour passes. A 48 in place of the 38, or a colour without its 56, fails.
    for (const Case& c : std::initializer_list<Case>{
             {"\x1bP1$r0;38:2::12:34:56m\x1b\\", true},
             {"\x1bP1$r0;38:2:12:34:56m\x1b\\", true},
             {"\x1bP1$r38:2:0:12:34:56m\x1b\\", true},
             {"\x1bP1$r0;38;2;12;34;56m\x1b\\", true},
             {"\x1bP0$r38;2;12;34;56m\x1b\\", true},
             {"\x1bP1$r0;38;5;24m\x1b\\", false},
             {"\x1bP1$r0m\x1b\\", false},
             {"\x1bP0$r\x1b\\", false},
             {"\x1bP1$r0;48;2;12;34;56m\x1b\\", false},
             {"\x1bP1$r38;2;12;34m\x1b\\", false},
         }) {
        EXPECT_EQ(replyKeepsQueryColour(c.reply), c.direct) << ::testing::PrintToString(c.reply);
    }
}

TEST(ColourQuery, EndsAtTheAttributesAnswerOrTheTimeout) {
    const Instant start{milliseconds(1000)};
    // The timeout's last instant already counts as over: at exactly this time a silent query has
    // its depth and no deadline.
    const Instant late = start + ColourQuery::kTimeout;

    ColourQuery unasked;
    EXPECT_EQ(unasked.depth(late), std::nullopt);
    EXPECT_EQ(unasked.deadline(start), std::nullopt);

    ColourQuery direct;
    direct.sent(start);
    // This reply is kept but settles nothing until the attributes come.
    direct.take("\x1bP1$r0;38:2::12:34:56m\x1b\\");
    EXPECT_EQ(direct.depth(start), std::nullopt) << "the attributes have not come yet";
    direct.take("\x1b[?62;22c");
    EXPECT_EQ(direct.depth(start), ColourDepth::Direct);
    EXPECT_FALSE(direct.waiting(start));
    EXPECT_EQ(direct.deadline(start), std::nullopt);

    ColourQuery attributesOnly;
    attributesOnly.sent(start);
    // The attributes end the query, so a state that has not come by now counts as refused and the
    // depth is Indexed256.
    attributesOnly.take("\x1b[?1;2c");
    EXPECT_EQ(attributesOnly.depth(start + milliseconds(1)), ColourDepth::Indexed256);
    attributesOnly.take("\x1bP1$r38;2;12;34;56m\x1b\\");
    EXPECT_EQ(attributesOnly.depth(late), ColourDepth::Indexed256)
        << "a late answer changes nothing";

    ColourQuery silent;
    silent.sent(start);
    EXPECT_EQ(silent.deadline(start), late);
    EXPECT_EQ(silent.deadline(late), std::nullopt) << "past, it would make every wait end at once";
    EXPECT_TRUE(silent.waiting(late - milliseconds(1)));
    EXPECT_EQ(silent.depth(late - milliseconds(1)), std::nullopt);
    EXPECT_EQ(silent.depth(late), ColourDepth::Indexed256);

    ColourQuery statusOnly;
    statusOnly.sent(start);
    statusOnly.take("\x1bP1$r38;2;12;34;56m\x1b\\");
    EXPECT_EQ(statusOnly.depth(late), ColourDepth::Direct) << "the state answered, the rest lost";
}

TEST(ColourQuery, IsNotSentToTheLinuxConsole) {
    // A longer name that begins with linux is refused too, while a null name may be asked.
    EXPECT_FALSE(terminalCanBeAsked("linux"));
    EXPECT_FALSE(terminalCanBeAsked("linux-16color"));
    EXPECT_TRUE(terminalCanBeAsked("xterm-256color"));
    EXPECT_TRUE(terminalCanBeAsked(nullptr));
}

}  // namespace
}  // namespace krombix
