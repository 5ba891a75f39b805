// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <termios.h>

#include <string_view>

namespace krombix::terminal_guard {

// Keeps the terminal's own settings so that every way out of the program gives them back: the
// normal end, exit(), and the crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), each of which
// then goes on to its former action. The signals that ask the program to end (SIGTERM and the
// like) end it through its end steps, which give the terminal back too.
// SIGTSTP hands the terminal back while the process is stopped; SIGCONT takes it again (its
// settings, the alternate screen, the title) and asks for a redraw, however the process was
// stopped, since the shell sets its own settings while it has the terminal. Also watches
// SIGWINCH. One terminal at a time.

// Makes the wake descriptor, before the terminal is touched; false (errno set) where it cannot.
bool prepare();
// Takes the settings to give back and those of the program, and installs the handlers.
void arm(int descriptor, const termios& original, const termios& program);
// Alternate screen, hidden cursor, no automatic wrap; given back by every restore.
void showAlternateScreen();
// Sets the window title, keeping the former one on the terminal's title stack so that every
// restore brings it back; set again when the terminal is taken back after a stop.
void showTitle(std::string_view title);
// Gives the terminal back (async-signal-safe); later calls do nothing until armed again.
void restoreTerminal();
// Restores, then puts the former signal actions back.
void release();

// Readable after a SIGWINCH or a return from a stop, so that a poll(2) on it wakes.
int redrawWakeDescriptor();
// Whether the screen must be drawn again (size changed, or the terminal was lent out while
// stopped) since the last call; empties the wake descriptor.
bool takeRedrawRequest();

}  // namespace krombix::terminal_guard
