// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>

namespace krombix::end_signals {

// SIGTERM, SIGHUP, SIGINT and SIGQUIT do not end the process at once while armed: the first that
// comes is kept and wakes whoever polls `wakeDescriptor()`, and the program ends at its next wait
// through its end steps. Nothing else runs in the handler. Signals ignored at start stay so.
void arm();
// Makes the wake descriptor before anything depends on it; false (errno set) where it cannot be
// made, and then `arm` leaves the signals as they are. `arm` makes it too where this was not
// called.
bool prepare();
// Whether one of them has come.
bool requested();
// Readable from the moment one has come, and for good.
int wakeDescriptor();
// Sleeps until the deadline, or only until one of them comes.
void sleepUntil(std::chrono::steady_clock::time_point deadline);
// Puts the former actions back. A signal that came while armed is then delivered again, so that
// the process ends as that signal ends it.
void release();

}  // namespace krombix::end_signals
