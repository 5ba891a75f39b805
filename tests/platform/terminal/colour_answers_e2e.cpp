// SPDX-License-Identifier: GPL-2.0-or-later
// The real editor on a pseudo-terminal that answers the colour query as different terminals
// do, or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
        // Split as a slow link splits them, for longer than a key's sequence may take; the 0 in
        // each would open the zero-out question, were it taken as a key.
        Terminal{"StateSplitBy80ms",
                 {},
                 {"\x1bP1$r"
                  "\xff"
                  "0;38:2::12:34:56m\x1b\\",
                  kAttributes},
                 true,
                 true,
                 false},
        Terminal{"AttributesSplitBy80ms",
                 {},
                 {"",
                  "\x1b[?1;"
                  "\xff"
                  "0c"},
                 true,
                 false,
                 true},
        Terminal{"Silent", {}, {"", ""}, true, false, true},
        Terminal{"ColorTermTrueColor", {{"COLORTERM", "truecolor"}}, {"", ""}, false, true, false},
        Terminal{"DirectTerm", {{"TERM", "xterm-direct"}}, {"", ""}, false, true, false},
        Terminal{"LinuxConsole", {{"TERM", "linux"}}, {"", ""}, false, false, false}));

// Once the query is answered or its time is up, ESC P typed in line entry is Alt+P, and the
// name typed after it at once is kept, not swallowed as the rest of an answer.
TEST(ColourAnswersOver, LeaveEscPToTheKeys) {
    const std::string psave = "\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\r";
    for (const TerminalAnswers& answers :
         {TerminalAnswers{"\x1bP1$r0;38:2::12:34:56m\x1b\\", kAttributes}, TerminalAnswers{}}) {
        char folder[] = "/tmp/krombix-answers.XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        PtyScript script;
        script.folder = folder;
        // The end of "name of MAP file to save as?", whose words are drawn one by one.
        script.steps = {{"", psave}, {"as?", "\x1bPab.map\r"}};
        // Past the query's time, so that a silent terminal's query is over too.
        const PtyRun run = runEditorOnPty({}, answers, milliseconds(600), script);
        const std::string saved = std::string(folder) + "/ab.map";
        EXPECT_EQ(::access(saved.c_str(), F_OK), 0)
            << "the name was swallowed; answers "
            << ::testing::PrintToString(answers.toStatusRequest);
        EXPECT_EQ(run.exitStatus, 0);
        std::filesystem::remove_all(folder);
    }
}

// A slow link brings both answers after the query's time is up, each split for longer than a
// key's sequence may take. They are swallowed whole wherever the editor is: the 0 in each would
// open the zero-out question at the menu bar, and a prompt's entry would take their text.
std::string lateAnswers() {
    return std::string("\x1bP1$r0;38:2::1:2:3m") + kAnswerPause + "\x1b\\\x1b[?1;" + kAnswerPause +
           "0c";
}

TEST(LateColourAnswers, LeaveTheMenuBarAsItIs) {
    PtyScript script;
    // Right once the answers are in: its highlight shows that they have been read.
    script.steps = {{kTitle, lateAnswers() + "\x1b[C"}, {"GREEN", ""}};
    const PtyRun run = runEditorOnPty({}, {}, milliseconds(0), script);
    EXPECT_EQ(run.output.find("ZEROING"), std::string::npos) << "a 0 of an answer was a key";
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(LateColourAnswers, LeaveAPromptsEntryEmpty) {
    char folder[] = "/tmp/krombix-answers.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    PtyScript script;
    script.folder = folder;
    const std::string psave = "\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\r";
    script.steps = {{kTitle, psave}, {"as?", lateAnswers() + "ab.map\r"}};
    const PtyRun run = runEditorOnPty({}, {}, milliseconds(0), script);
    std::vector<std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        saved.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(saved, std::vector<std::string>{"ab.map"});
    EXPECT_EQ(run.exitStatus, 0);
    std::filesystem::remove_all(folder);
}

// A terminal that reads but never answers: once the query's time is up, the editor sleeps until
// a key comes. Spinning, it would take about 100 ticks a second; idle, none.
TEST(ColourAnswersNever, LeaveTheEditorIdle) {
    PtyScript script;
    script.measureIdle = milliseconds(2000);
    const PtyRun run = runEditorOnPty({}, {}, milliseconds(700), script);
    EXPECT_GE(run.idleTicks, 0);
    ::testing::Test::RecordProperty("idleTicks", static_cast<int>(run.idleTicks));
    EXPECT_LE(run.idleTicks, 2) << "processor ticks over 2 s of idling";
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
}  // namespace krombix::testing
