// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "machine/machine.h"

namespace krombix {

// A machine in a window of its own, with the speaker on the audio device. Nothing when no
// display is set or SDL cannot open a window.
std::unique_ptr<Machine> openSdlMachine();

}  // namespace krombix
