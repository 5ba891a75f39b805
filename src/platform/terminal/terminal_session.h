// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace krombix {

struct TerminalSize {
    int columns = 0, rows = 0;
};

// The terminal on standard input and output, in raw mode for as long as the session lives:
// no echo, no line buffering, no signals from the keyboard (Ctrl+C arrives as byte 3), no
// output processing. Everything is given back when it ends, whichever way the program ends.
class TerminalSession {
public:
    // Whether standard input and output are a terminal, so that a session may be opened.
    static bool available();
    // Makes, before the terminal is touched, what gives it back on a signal and lets the waits
    // hear of one (the wake descriptors); false (errno set) where it cannot be made.
    static bool prepare();
    // Nothing when standard input or output is not a terminal, what `prepare` makes cannot be
    // made, or a session is already open.
    static std::unique_ptr<TerminalSession> open();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Alternate screen, hidden cursor, no automatic wrap at the right margin; once.
    void showFullScreen();
    bool showsFullScreen() const { return fullScreen_; }
    // The terminal as it was found: normal screen, cursor, settings. Later calls do nothing.
    void restore();
    bool restored() const { return restored_; }

    void write(std::string_view bytes);
    // The window title, until the terminal is restored.
    void showTitle(std::string_view title);
    // What has been typed, without waiting.
    std::string readAvailable();
    // Waits until input arrives, a redraw is due, or the timeout passes (none: no limit).
    void waitForInput(std::optional<std::chrono::nanoseconds> timeout);
    // Whether the terminal has gone away (hang-up).
    bool inputClosed() const { return inputClosed_; }

    TerminalSize size() const;
    // Whether the screen must be drawn again since the last call: the size changed, or the
    // process was stopped and the terminal lent to the shell meanwhile.
    bool takeRedrawRequest();

private:
    TerminalSession() = default;

    bool fullScreen_ = false;
    bool restored_ = false;
    bool inputClosed_ = false;
};

}  // namespace krombix
