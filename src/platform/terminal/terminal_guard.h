#pragma once

#include <termios.h>

namespace krombix::terminal_guard {

// Keeps the terminal's own settings so that every way out of the program gives them back: the
// normal end, exit(), and the signals that end the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), each of which then goes on to its former action.
// Also watches SIGWINCH. One terminal at a time.

// Takes the settings to give back and installs the handlers.
void arm(int descriptor, const termios& original);
// Which restore text is due: leaving the alternate screen or only resetting the attributes.
void setAlternateScreen(bool shown);
// Gives the terminal back (async-signal-safe); later calls do nothing until armed again.
void restoreTerminal();
// Restores, then puts the former signal actions back.
void release();

// Readable after a SIGWINCH, so that a poll(2) on it wakes.
int resizeWakeDescriptor();
// Whether the size changed since the last call; empties the wake descriptor.
bool takeResize();

}  // namespace krombix::terminal_guard
