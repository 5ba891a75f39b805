// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "state/editor.h"

namespace krombix {

// Start-up: arms the mode-failure handler, switches to the graphics mode, draws the frame.
Point startUp(Editor& editor);

// Esc: back to the text mode and the end, with nothing saved and nothing asked.
[[noreturn]] Point shutDown(Editor& editor);

// The handler armed first: the graphics mode could not be set, or a failure came before any
// save or load armed a handler of its own.
Point onModeFailure(Editor& editor);
[[noreturn]] void endAfterModeFailure(Editor& editor);

}  // namespace krombix
