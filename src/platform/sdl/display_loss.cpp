// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace krombix::display_loss {

namespace {

EndSteps* endSteps = nullptr;

[[noreturn]] void endAfterLoss() {
    // Taken first, so that a loss met again by the end steps themselves ends at once.
    EndSteps* steps = endSteps;
    endSteps = nullptr;
    if (steps != nullptr) steps->runAll();
    std::fflush(nullptr);
    ::_exit(0);
}

int onConnectionLost(Display*) {
    endAfterLoss();
}

// Xlib's own handler ends the process with status 1 on any refused request, such as an event
// sent to a window that the server has already destroyed while the window closes. None of
// them leaves the program unable to go on.
int onRefusedRequest(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

void watch() {
    XSetIOErrorHandler(onConnectionLost);
    XSetErrorHandler(onRefusedRequest);
}

void setEndSteps(EndSteps* steps) {
    endSteps = steps;
}

}  // namespace krombix::display_loss
