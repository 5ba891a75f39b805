// SPDX-License-Identifier: GPL-2.0-or-later
// The window back-end as a module of its own: the program loads it, and SDL with it, only when
// a display is set, so that the terminal and the display-less machine never map SDL's libraries.
#include "platform/modules/window_module.h"
#include "platform/sdl/sdl_machine.h"

extern "C" __attribute__((visibility("default"))) krombix::Machine* krombixOpenWindowMachine() {
    return krombix::openSdlMachine().release();
}
