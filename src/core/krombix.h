// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

#include "platform/machine.h"

namespace krombix {

struct PaletteStore;

// The program's entry on a machine: start-up, the loop, and the end. Gives the exit status.
int runKrombix(Machine& machine);

// The same with the palette store prepared before start-up: a seam for tests.
using EditorSetup = std::function<void(PaletteStore&)>;
int runKrombix(Machine& machine, const EditorSetup& setup);

}  // namespace krombix
