// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace krombix {

// The libraries that the back-ends load (SDL, Wayland, ALSA) print to standard error, which would
// leave their lines on the terminal the program was started from. From this call on, standard
// error leads to /dev/null; the program keeps the one it was started with for its own reports:
// the end of an uncaught exception and, in sanitizer builds, the sanitizers' findings. Called
// first thing, before any library is loaded.
void keepLibraryChatterOffTheTerminal();
// Writes one of the program's own reports on the standard error it was started with.
void reportOnProgramStandardError(std::string_view report);

}  // namespace krombix
