// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <string>

#include "machine/machine.h"

namespace krombix {

struct TerminalOpening {
    std::unique_ptr<Machine> machine;
    // Set where standard input and output are a terminal that must not be used, since what
    // gives it back on a signal cannot be made (too few descriptors): the line to report.
    std::string refusal;
};

// The machine on the terminal of standard input and output: the screen as coloured character
// cells in the alternate screen, keys decoded from what the terminal sends, silent tones.
// Nothing when standard input or output is not a terminal, or when it is refused; the terminal
// is not touched then.
TerminalOpening openTerminalMachine();

}  // namespace krombix
