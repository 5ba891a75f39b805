// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "machine/screen_image.h"

namespace krombix {

// What a sighted user reads on the editor's screen, taken from its text grid, for the page's
// screen-reader line and its controls.
struct ScreenReading {
    std::string message;     // the message row, trimmed
    std::string menuItem;    // the highlighted word of the menu bar, empty when none is
    int menuPosition = 0;    // 1..9 for that word, 0 when none
    std::string entry;       // the colour number and its values
    bool lineEntry = false;  // a line is being typed (the entry cursor shows)
    bool atMenuBar = false;  // the editor waits for a menu key: no question, no message
    bool typing = false;     // the editor waits for typed characters: a line, or Y or N

    bool operator==(const ScreenReading&) const = default;
};

// What the screen says; the editor's own layer knows where it writes what (src/web). Nothing
// but defaults for a screen not in the graphics mode.
using ScreenReader = ScreenReading (*)(const ScreenImage& screen);
// What a signal says as its first tone, of `frequency`, starts on the screen; empty for most.
using SignalReader = std::string (*)(const ScreenImage& screen, int frequency);

// What changed from `before` to `now`, as sentences to be read out; empty when nothing did.
std::string announcementOf(const ScreenReading& before, const ScreenReading& now);

}  // namespace krombix
