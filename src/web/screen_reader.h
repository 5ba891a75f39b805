// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "machine/screen_image.h"
#include "platform/web/screen_reading.h"

namespace krombix {

// What a sighted user reads on the editor's screen, from the rows and columns where the editor
// writes it. Nothing but defaults for a screen not in the graphics mode.
ScreenReading readScreen(const ScreenImage& screen);

}  // namespace krombix
