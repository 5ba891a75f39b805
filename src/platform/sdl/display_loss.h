// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "services/end_program.h"

namespace krombix::display_loss {

// From now on a broken connection to the X display (the server killed, the display gone) ends
// the program through the given end steps and then with exit status 0, instead of Xlib's exit
// with status 1 that would drop a save under way. Xlib reports the loss from inside whatever
// call met it and exits when its handler returns, so the handler never returns.
void watch();
// The steps to run on a loss; none once the program is over.
void setEndSteps(EndSteps* steps);

}  // namespace krombix::display_loss
