// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "machine/machine.h"

namespace krombix {

// The PC speaker behind a Linux virtual console, which the kernel sounds and silences by
// itself. On any other terminal it is absent and every call does nothing.
class ConsoleSpeaker {
public:
    explicit ConsoleSpeaker(int terminal);

    bool present() const { return present_; }
    void play(int frequency, Instant duration);
    void stop();

private:
    int terminal_;
    bool present_;
};

}  // namespace krombix
