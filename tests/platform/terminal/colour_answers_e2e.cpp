// SPDX-License-Identifier: GPL-2.0-or-later
// The real editor on a pseudo-terminal that answers the colour query as different terminals
// do, or not at all.
#include <gtest/gtest.h>

#include "pty_editor.h"

namespace krombix::testing {
namespace {

using std::chrono::milliseconds;

constexpr const char* kQuerySent = "\x1bP$qm";
constexpr const char* kTitle = "\x1b]2;KROMBIX - colours approximated (256 colours)\x1b\\";
constexpr const char* kWhiteIn24Bits = "38;2;255;255;255";
constexpr const char* kWhiteIn256 = "38;5;231";
constexpr const char* kAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

struct Terminal {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    TerminalAnswers answers;
    bool asked, direct, titled;
};

void PrintTo(const Terminal& terminal, std::ostream* out) {
    *out << terminal.name;
}

class ColourAnswers : public ::testing::TestWithParam<Terminal> {};

TEST_P(ColourAnswers, DecideTheColoursAndNeverBecomeKeys) {
    const Terminal& terminal = GetParam();
    // Longer than the query's timeout, so that a terminal that answers nothing is settled.
    const PtyRun run = runEditorOnPty(terminal.environment, terminal.answers, milliseconds(900));
    ASSERT_EQ(run.exitStatus, 0) << "Esc did not end it: the answer was taken as keys?";
    EXPECT_EQ(run.output.find("ZEROING"), std::string::npos) << "a 0 of the answer was a key";

    const std::size_t query = run.output.find(kQuerySent);
    EXPECT_EQ(query != std::string::npos, terminal.asked);
    const std::size_t title = run.output.find(kTitle);
    EXPECT_EQ(title != std::string::npos, terminal.titled);
    const std::size_t after = query == std::string::npos ? 0 : query;
    EXPECT_EQ(run.output.find(kWhiteIn24Bits, after) != std::string::npos, terminal.direct);
    if (!terminal.direct) {
        EXPECT_NE(run.output.find(kWhiteIn256), std::string::npos);
    }
    if (title != std::string::npos) {
        EXPECT_LT(run.output.find("\xe2\x94\x98"), title) << "the frame waited for the answer";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourAnswers,
    ::testing::Values(
        Terminal{"StateInColons",
                 {},
                 {"\x1bP1$r0;38:2::12:34:56m\x1b\\", kAttributes},
                 true,
                 true,
                 false},
        Terminal{"StateInSemicolons",
                 {},
                 {"\x1bP1$r0;38;2;12;34;56m\x1b\\", "\x1b[?62c"},
                 true,
                 true,
                 false},
        Terminal{"StateAsTheNearest256",
                 {},
                 {"\x1bP1$r0;38;5;24m\x1b\\", kAttributes},
                 true,
                 false,
                 true},
        Terminal{"AttributesOnly", {}, {"", "\x1b[?1;2c"}, true, false, true},
        Terminal{"Silent", {}, {"", ""}, true, false, true},
        Terminal{"ColorTermTrueColor", {{"COLORTERM", "truecolor"}}, {"", ""}, false, true, false},
        Terminal{"DirectTerm", {{"TERM", "xterm-direct"}}, {"", ""}, false, true, false},
        Terminal{"LinuxConsole", {{"TERM", "linux"}}, {"", ""}, false, false, false}),
    [](const ::testing::TestParamInfo<Terminal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace krombix::testing
