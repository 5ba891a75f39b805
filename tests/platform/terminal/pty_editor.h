// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace krombix::testing {

// In an answer or a step's bytes, holds the rest back for kAnswerPauseLength, as a slow link
// splits an answer.
inline constexpr char kAnswerPause = '\xff';
inline constexpr std::chrono::milliseconds kAnswerPauseLength{80};

// What the terminal answers, written as soon as the editor's output holds the question.
struct TerminalAnswers {
    std::string toStatusRequest;      // DECRQSS, ESC P $ q m ESC backslash
    std::string toAttributesRequest;  // DA1, ESC [ c
};

// Bytes typed once the output written since the step before holds `after` (at once if empty).
struct TypedStep {
    std::string after;
    std::string bytes;
};

// What happens once the editor has settled, before Esc is pressed.
struct PtyScript {
    std::vector<TypedStep> steps;
    // The processor ticks the editor takes over this time are counted first (PtyRun::idleTicks).
    std::chrono::milliseconds measureIdle{0};
    std::string folder;  // where the editor runs; the test's own folder if empty
};

struct PtyRun {
    std::string output;   // everything the editor wrote
    int exitStatus = -1;  // -1: it did not end after Esc and was killed
    long idleTicks = -1;  // user and system ticks over PtyScript::measureIdle, if measured
};

// Runs the editor on an 80 x 30 pseudo-terminal with no display, no COLORTERM, no SSH and no
// terminfo folders but the system's, plus the given variables; lets it run for `settle` after
// its first frame, then follows the script, presses Esc and waits for it to end.
PtyRun runEditorOnPty(const std::vector<std::pair<std::string, std::string>>& environment,
                      const TerminalAnswers& answers, std::chrono::milliseconds settle,
                      const PtyScript& script = {});

}  // namespace krombix::testing
