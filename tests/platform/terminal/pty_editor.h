// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace krombix::testing {

// What the terminal answers, written as soon as the editor's output holds the question.
struct TerminalAnswers {
    std::string toStatusRequest;      // DECRQSS, ESC P $ q m ESC backslash
    std::string toAttributesRequest;  // DA1, ESC [ c
};

struct PtyRun {
    std::string output;   // everything the editor wrote
    int exitStatus = -1;  // -1: it did not end after Esc and was killed
};

// Runs the editor on an 80 x 30 pseudo-terminal with no display, no COLORTERM, no SSH and no
// terminfo folders but the system's, plus the given variables; lets it run for `settle` after
// its first frame, then presses Esc and waits for it to end.
PtyRun runEditorOnPty(const std::vector<std::pair<std::string, std::string>>& environment,
                      const TerminalAnswers& answers, std::chrono::milliseconds settle);

}  // namespace krombix::testing
