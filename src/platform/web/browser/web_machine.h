// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "machine/machine.h"
#include "platform/web/screen_reading.h"

namespace krombix {

// A machine in a web page: the screen on its canvas, keys from the page's key events, the
// speaker through Web Audio, standard output on the browser's console.
class WebMachine : public Machine {
public:
    // The page's one machine, which tells the page what `readScreen` finds on the screen, and
    // what `readSignal` finds as a signal starts.
    static std::unique_ptr<WebMachine> open(ScreenReader readScreen,
                                            SignalReader readSignal = nullptr);

    // Waits, returning to the browser, until the page asks for the program to start again.
    virtual void waitForRestart() = 0;
    // Runs `lastLook` as each run of the program ends, while its state is still there.
    virtual void whenEnding(std::function<void()> lastLook) = 0;
};

}  // namespace krombix
