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

    // Waits, returning to the browser, until the page asks for the program to start again: the
    // page resumes `waiter` then.
    virtual bool startWaitForRestart(coro::coroutine_handle<> waiter) = 0;
    // Runs `lastLook` as each run of the program ends, while its state is still there.
    virtual void whenEnding(std::function<void()> lastLook) = 0;
};

// The wait for a restart, for the page's main task to await.
struct RestartAsked {
    WebMachine& machine;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(coro::coroutine_handle<> waiter) {
        return !machine.startWaitForRestart(waiter);
    }
    void await_resume() const noexcept {}
};

}  // namespace krombix
