// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Placement&) const = default;
};

// Where a frame goes in the window: the largest whole-number scale that fits, centred. A window
// smaller than the frame gets the frame shrunk to fit, keeping its proportions.
Placement placeFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight);

}  // namespace krombix
