// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace krombix::terminal_guard {

namespace {

constexpr char kLeaveAlternateScreen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr char kResetAttributes[] = "\x1b[0m\x1b[?7h\x1b[?25h";
constexpr char kEnterAlternateScreen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
constexpr std::string_view kPushTitle = "\x1b[22;2t\x1b]2;";
constexpr std::string_view kEndTitle = "\x1b\\";
constexpr char kPopTitle[] = "\x1b[23;2t";

// The signals that ask the program to end are not among them: it ends through its end steps.
constexpr std::array<int, 5> kEndingSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array<int, 3> kWatchedSignals = {SIGWINCH, SIGTSTP, SIGCONT};

volatile std::sig_atomic_t armed = 0;
volatile std::sig_atomic_t alternateScreen = 0;
volatile std::sig_atomic_t redrawRequested = 0;
volatile std::sig_atomic_t titleShown = 0;
// Whether the terminal was given back for a stop and must be taken again whole.
volatile std::sig_atomic_t handedBack = 0;
// Written from the signal handlers too, so it lives in a fixed buffer.
char titleSequence[512];
std::size_t titleLength = 0;
int terminalDescriptor = -1;
termios originalSettings{};
termios programSettings{};
int wakePipe[2] = {-1, -1};
bool handlersInstalled = false;
bool atexitRegistered = false;
std::array<struct sigaction, kEndingSignals.size()> formerEndingActions{};
std::array<bool, kEndingSignals.size()> endingHandled{};
std::array<struct sigaction, kWatchedSignals.size()> formerWatchedActions{};
std::array<bool, kWatchedSignals.size()> watchedHandled{};

// Room for the handler when the stack itself has overflowed.
alignas(16) char alternateStack[64 * 1024];

void writeAll(int descriptor, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

void handBackTerminal() {
    if (titleShown) writeAll(terminalDescriptor, kPopTitle, sizeof kPopTitle - 1);
    if (alternateScreen) {
        writeAll(terminalDescriptor, kLeaveAlternateScreen, sizeof kLeaveAlternateScreen - 1);
    } else {
        writeAll(terminalDescriptor, kResetAttributes, sizeof kResetAttributes - 1);
    }
    tcsetattr(terminalDescriptor, TCSADRAIN, &originalSettings);
}

// After a stop that gave the terminal back, the title is pushed again, since it was popped;
// after one that could not (SIGSTOP), it is only set again, so that one pop still brings back
// the former title. The settings and the screen are taken either way: the shell had the
// terminal meanwhile and set its own.
void takeTerminalAgain() {
    tcsetattr(terminalDescriptor, TCSADRAIN, &programSettings);
    if (alternateScreen) {
        writeAll(terminalDescriptor, kEnterAlternateScreen, sizeof kEnterAlternateScreen - 1);
    }
    if (titleShown) {
        const std::size_t skipped = handedBack ? 0 : kPushTitle.size();
        writeAll(terminalDescriptor, titleSequence + skipped, titleLength - skipped);
    }
    handedBack = 0;
}

void requestRedraw() {
    redrawRequested = 1;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    }
}

void onEndingSignal(int signal) {
    const int savedErrno = errno;
    restoreTerminal();
    for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
        if (kEndingSignals[index] == signal) {
            sigaction(signal, &formerEndingActions[index], nullptr);
        }
    }
    // Delivered with the former action as soon as this handler returns.
    raise(signal);
    errno = savedErrno;
}

// Stops the process with the terminal handed back; SIGCONT takes it again once continued.
void onStop() {
    if (armed) {
        handBackTerminal();
        handedBack = 1;
    }
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop, &ours);
    raise(SIGTSTP);
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &pending, nullptr);  // the process stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
    // Where SIGCONT was ignored from the start, its handler did not take the terminal again.
    if (armed && handedBack) {
        takeTerminalAgain();
        requestRedraw();
    }
}

// However the process was stopped, and even when it was not.
void onContinue() {
    if (!armed) return;
    takeTerminalAgain();
    requestRedraw();
}

void onWatchedSignal(int signal) {
    const int savedErrno = errno;
    if (signal == SIGTSTP) {
        onStop();
    } else if (signal == SIGCONT) {
        onContinue();
    } else {
        requestRedraw();
    }
    errno = savedErrno;
}

bool openWakePipe() {
    if (wakePipe[0] >= 0) return true;
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) == 0) return true;
    wakePipe[0] = wakePipe[1] = -1;
    return false;
}

void useAlternateSignalStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        sigaltstack(&stack, nullptr);
    }
}

// Installs the handler unless the signal was ignored when the program started (nohup and the
// like), and keeps the former action.
template <std::size_t N>
void installEach(const std::array<int, N>& signals, void (*handler)(int), int flags,
                 std::array<struct sigaction, N>& former, std::array<bool, N>& handled) {
    for (std::size_t index = 0; index < N; ++index) {
        sigaction(signals[index], nullptr, &former[index]);
        handled[index] = former[index].sa_handler != SIG_IGN;
        if (!handled[index]) continue;
        struct sigaction action {};
        action.sa_handler = handler;
        action.sa_flags = flags;
        sigemptyset(&action.sa_mask);
        sigaction(signals[index], &action, nullptr);
    }
}

template <std::size_t N>
void uninstallEach(const std::array<int, N>& signals, std::array<struct sigaction, N>& former,
                   const std::array<bool, N>& handled) {
    for (std::size_t index = 0; index < N; ++index) {
        if (handled[index]) sigaction(signals[index], &former[index], nullptr);
    }
}

void installHandlers() {
    if (handlersInstalled) return;
    useAlternateSignalStack();
    installEach(kEndingSignals, onEndingSignal, SA_ONSTACK, formerEndingActions, endingHandled);
    installEach(kWatchedSignals, onWatchedSignal, SA_RESTART, formerWatchedActions, watchedHandled);
    handlersInstalled = true;
}

void uninstallHandlers() {
    if (!handlersInstalled) return;
    uninstallEach(kEndingSignals, formerEndingActions, endingHandled);
    uninstallEach(kWatchedSignals, formerWatchedActions, watchedHandled);
    handlersInstalled = false;
}

}  // namespace

bool prepare() {
    return openWakePipe();
}

void arm(int descriptor, const termios& original, const termios& program) {
    terminalDescriptor = descriptor;
    originalSettings = original;
    programSettings = program;
    alternateScreen = 0;
    titleShown = 0;
    handedBack = 0;
    openWakePipe();
    installHandlers();
    if (!atexitRegistered) {
        std::atexit(restoreTerminal);
        atexitRegistered = true;
    }
    armed = 1;
}

void showAlternateScreen() {
    alternateScreen = 1;
    writeAll(terminalDescriptor, kEnterAlternateScreen, sizeof kEnterAlternateScreen - 1);
}

void showTitle(std::string_view title) {
    titleShown = 0;
    titleLength = 0;
    for (std::string_view part : {kPushTitle, title, kEndTitle}) {
        if (titleLength + part.size() > sizeof titleSequence) return;
        part.copy(titleSequence + titleLength, part.size());
        titleLength += part.size();
    }
    titleShown = 1;
    writeAll(terminalDescriptor, titleSequence, titleLength);
}

void restoreTerminal() {
    if (!armed) return;
    armed = 0;
    handBackTerminal();
    alternateScreen = 0;
    titleShown = 0;
    handedBack = 0;
}

void release() {
    restoreTerminal();
    uninstallHandlers();
}

int redrawWakeDescriptor() {
    return wakePipe[0];
}

bool takeRedrawRequest() {
    if (wakePipe[0] >= 0) {
        char buffer[64];
        while (::read(wakePipe[0], buffer, sizeof buffer) > 0) {
        }
    }
    const bool requested = redrawRequested != 0;
    redrawRequested = 0;
    return requested;
}

}  // namespace krombix::terminal_guard
