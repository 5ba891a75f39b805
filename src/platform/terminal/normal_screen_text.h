// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "machine/screen_image.h"

namespace krombix {

// What stays visible of a text-mode screen once the terminal is back in its normal screen: each
// row up to its last non-blank cell, the blank rows at the bottom left out. Nothing for the
// graphics mode, whose picture has no meaning outside the full screen.
std::string normalScreenText(const ScreenImage& screen);

}  // namespace krombix
