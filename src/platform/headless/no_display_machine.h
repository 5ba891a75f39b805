// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "machine/machine.h"

namespace krombix {

// A machine without any display: the program can only report, on standard output, what it
// leaves on the text screen when it ends (the mode-failure lines).
std::unique_ptr<Machine> openNoDisplayMachine();

}  // namespace krombix
