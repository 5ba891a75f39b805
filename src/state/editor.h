// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "console/console.h"
#include "services/end_program.h"
#include "services/failure_trap.h"
#include "services/text_file.h"
#include "state/loop_point.h"
#include "state/palette_store.h"

namespace krombix {

// The editing state, which lives for the whole run, and the services it works through.
struct Editor {
    Console& console;
    TextFiles& files;
    EndSteps& endSteps;
    FailureTrap<Handler> trap;

    PaletteStore store;
    WorkingColour colour;
    float colourNumber = 0;
    float menuItem = 1;
    std::string paletteName = "none";
};

}  // namespace krombix
