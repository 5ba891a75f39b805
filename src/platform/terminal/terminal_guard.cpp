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

constexpr std::array<int, 9> kEndingSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                               SIGBUS,  SIGFPE,  SIGILL, SIGABRT};

volatile std::sig_atomic_t armed = 0;
volatile std::sig_atomic_t alternateScreen = 0;
volatile std::sig_atomic_t resized = 0;
int terminalDescriptor = -1;
termios originalSettings{};
int wakePipe[2] = {-1, -1};
bool handlersInstalled = false;
bool atexitRegistered = false;
std::array<struct sigaction, kEndingSignals.size()> formerEndingActions{};
std::array<bool, kEndingSignals.size()> endingHandled{};
struct sigaction formerResizeAction {};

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

void onEndingSignal(int signal) {
    const int savedErrno = errno;
    restoreTerminal();
    for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
        if (kEndingSignals[index] == signal) sigaction(signal, &formerEndingActions[index], nullptr);
    }
    // Delivered with the former action as soon as this handler returns.
    raise(signal);
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    resized = 1;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

void openWakePipe() {
    if (wakePipe[0] >= 0) return;
    if (pipe(wakePipe) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return;
    }
    for (int descriptor : wakePipe) {
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
        fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    }
}

void installHandlers() {
    if (handlersInstalled) return;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        sigaltstack(&stack, nullptr);
    }

    for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
        struct sigaction former {};
        sigaction(kEndingSignals[index], nullptr, &former);
        endingHandled[index] = former.sa_handler != SIG_IGN;
        if (!endingHandled[index]) continue;
        formerEndingActions[index] = former;
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(kEndingSignals[index], &action, nullptr);
    }

    struct sigaction action {};
    action.sa_handler = onResize;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, &formerResizeAction);
    handlersInstalled = true;
}

void uninstallHandlers() {
    if (!handlersInstalled) return;
    for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
        if (endingHandled[index]) sigaction(kEndingSignals[index], &formerEndingActions[index], nullptr);
    }
    sigaction(SIGWINCH, &formerResizeAction, nullptr);
    handlersInstalled = false;
}

}  // namespace

void arm(int descriptor, const termios& original) {
    terminalDescriptor = descriptor;
    originalSettings = original;
    alternateScreen = 0;
    openWakePipe();
    installHandlers();
    if (!atexitRegistered) {
        std::atexit(restoreTerminal);
        atexitRegistered = true;
    }
    armed = 1;
}

void setAlternateScreen(bool shown) { alternateScreen = shown ? 1 : 0; }

void restoreTerminal() {
    if (!armed) return;
    armed = 0;
    if (alternateScreen) {
        writeAll(terminalDescriptor, kLeaveAlternateScreen, sizeof kLeaveAlternateScreen - 1);
    } else {
        writeAll(terminalDescriptor, kResetAttributes, sizeof kResetAttributes - 1);
    }
    alternateScreen = 0;
    tcsetattr(terminalDescriptor, TCSADRAIN, &originalSettings);
}

void release() {
    restoreTerminal();
    uninstallHandlers();
}

int resizeWakeDescriptor() { return wakePipe[0]; }

bool takeResize() {
    if (wakePipe[0] >= 0) {
        char buffer[64];
        while (::read(wakePipe[0], buffer, sizeof buffer) > 0) {
        }
    }
    const bool wasResized = resized != 0;
    resized = 0;
    return wasResized;
}

}  // namespace krombix::terminal_guard
