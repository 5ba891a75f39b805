// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

// The fixed points of the main program at which control goes on. Every handler and command
// ends by naming one; none returns into the code that dispatched it.
enum class Point {
    StartUp,
    Refresh,
    Menu,
    Poll,
    OnModeFailure,
    EndAfterModeFailure,
    OnWriteFailure,
    OnReadFailure,
    FileFailureResume,
};

// The failure handlers that can be armed; each is a point of the loop.
enum class Handler { ModeFailure, WriteFailure, ReadFailure };

}  // namespace krombix
