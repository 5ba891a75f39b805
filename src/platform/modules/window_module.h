// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <string>

#include "machine/machine.h"

// The entry point that the window module exports.
extern "C" krombix::Machine* krombixOpenWindowMachine();

namespace krombix {

// The module's file name, looked for beside the program and in the library folder of its install.
inline constexpr const char* kWindowModuleName = "krombix-window.so";

struct WindowOpening {
    std::unique_ptr<Machine> machine;
    // Why the module could not be loaded although it is there (a library it needs is missing):
    // the user who set a display is told why the terminal comes instead. Empty otherwise.
    std::string whyNoWindow;
};

// Loads the window module and opens a window; no machine when the module is missing, cannot be
// loaded or no window opens. The module stays loaded for the rest of the run.
WindowOpening openWindowMachine();

}  // namespace krombix
