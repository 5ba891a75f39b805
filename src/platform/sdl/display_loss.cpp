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

}  // namespace

void watch() {
    XSetIOErrorHandler(onConnectionLost);
}

void setEndSteps(EndSteps* steps) {
    endSteps = steps;
}

}  // namespace krombix::display_loss
