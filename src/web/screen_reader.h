// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "machine/screen_image.h"
#include "platform/web/screen_reading.h"

namespace krombix {

// What a sighted user reads on the editor's screen, from the rows and columns where the editor
// writes it. Nothing but defaults for a screen not in the graphics mode.
ScreenReading readScreen(const ScreenImage& screen);

// What a signal of the editor says as its first tone starts on this screen: "Saved NAME" or
// "Loaded NAME" for the success tones of a save or a load; nothing for any other tone.
std::string readSignal(const ScreenImage& screen, int frequency);

// A number as the screen prints it, in plain decimals: 1.587302E-02 as 0.01587302, .5 as 0.5.
std::string plainDecimal(std::string_view number);

}  // namespace krombix
