// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "machine/machine.h"
#include "services/end_program.h"

namespace krombix {

// A program asked from outside to end (a signal, the display gone) ends at its next wait, through
// its end steps, as Esc ends it: a save whose lines are all written is completed.
inline void endIfRequested(Machine& machine, EndSteps& steps) {
    if (machine.endRequested()) endProgram(steps);
}

}  // namespace krombix
