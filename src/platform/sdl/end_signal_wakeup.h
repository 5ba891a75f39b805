// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <thread>

namespace krombix {

// Wakes SDL's event wait when a signal asks the program to end. Nothing may be pushed to SDL
// from a signal handler, so a thread waits on the signal's wake descriptor and pushes an event.
class EndSignalWakeup {
public:
    EndSignalWakeup();
    ~EndSignalWakeup();
    EndSignalWakeup(const EndSignalWakeup&) = delete;
    EndSignalWakeup& operator=(const EndSignalWakeup&) = delete;

private:
    void watch();

    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace krombix
