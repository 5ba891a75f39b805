// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "platform/machine.h"

namespace krombix {

// The machine on the terminal of standard input and output: the screen as coloured character
// cells in the alternate screen, keys decoded from what the terminal sends, silent tones.
// Nothing when standard input or output is not a terminal.
std::unique_ptr<Machine> openTerminalMachine();

}  // namespace krombix
