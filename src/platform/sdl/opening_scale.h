// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

struct Extent {
    int width = 0, height = 0;
};

// What the window manager adds around a window: title bar and borders.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The whole-number scale at which the window opens: the largest whose window, frame included,
// fits the display's usable area. Never below 1, so a tiny display still gets the frame whole.
int openingScale(Extent usable, WindowFrame frame, Extent content);

}  // namespace krombix
