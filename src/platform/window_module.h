// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "platform/machine.h"

// The entry point that the window module exports.
extern "C" krombix::Machine* krombixOpenWindowMachine();

namespace krombix {

// The module's file name, looked for beside the program and in the library folder of its install.
inline constexpr const char* kWindowModuleName = "krombix-window.so";

// Loads the window module and opens a window; nothing when the module is missing or no window
// opens. The module stays loaded for the rest of the run.
std::unique_ptr<Machine> openWindowMachine();

}  // namespace krombix
