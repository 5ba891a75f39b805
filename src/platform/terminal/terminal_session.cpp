// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_session.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process/end_signals.h"
#include "platform/terminal/terminal_guard.h"

namespace krombix {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;

bool sessionOpen = false;

termios rawSettings(termios settings) {
    settings.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    settings.c_cflag |= CS8;
    // Reads return at once with what is there; waiting is done with poll(2).
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    return settings;
}

void writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd wait{descriptor, POLLOUT, 0};
                ::poll(&wait, 1, 100);
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

int timeoutMilliseconds(std::optional<std::chrono::nanoseconds> timeout) {
    if (!timeout) return -1;
    if (timeout->count() <= 0) return 0;
    // Rounded up, so that the wait never ends before the deadline.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
    return milliseconds > 60'000 ? 60'000 : static_cast<int>(milliseconds);
}

}  // namespace

bool TerminalSession::available() {
    return isatty(kInput) && isatty(kOutput);
}

bool TerminalSession::prepare() {
    return end_signals::prepare() && terminal_guard::prepare();
}

std::unique_ptr<TerminalSession> TerminalSession::open() {
    if (sessionOpen || !available() || !prepare()) return nullptr;
    termios original{};
    if (tcgetattr(kInput, &original) != 0) return nullptr;
    const termios raw = rawSettings(original);
    terminal_guard::arm(kInput, original, raw);
    if (tcsetattr(kInput, TCSADRAIN, &raw) != 0) {
        terminal_guard::release();
        return nullptr;
    }
    end_signals::arm();
    sessionOpen = true;
    return std::unique_ptr<TerminalSession>(new TerminalSession());
}

// A signal that ended the program ends the process here, once the terminal is its own again.
TerminalSession::~TerminalSession() {
    restore();
    terminal_guard::release();
    sessionOpen = false;
    end_signals::release();
}

void TerminalSession::showFullScreen() {
    if (fullScreen_ || restored_) return;
    terminal_guard::showAlternateScreen();
    fullScreen_ = true;
}

void TerminalSession::restore() {
    if (restored_) return;
    terminal_guard::restoreTerminal();
    restored_ = true;
    fullScreen_ = false;
}

void TerminalSession::write(std::string_view bytes) {
    writeAll(kOutput, bytes);
}

void TerminalSession::showTitle(std::string_view title) {
    if (!restored_) terminal_guard::showTitle(title);
}

std::string TerminalSession::readAvailable() {
    std::string bytes;
    if (inputClosed_ || restored_) return bytes;
    char buffer[1024];
    for (;;) {
        const ssize_t count = ::read(kInput, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno != EAGAIN) inputClosed_ = true;
        return bytes;
    }
}

void TerminalSession::waitForInput(std::optional<std::chrono::nanoseconds> timeout) {
    if (inputClosed_ || restored_) {
        // Nothing can arrive any more; sleep rather than spin.
        end_signals::sleepUntil(std::chrono::steady_clock::now() +
                                timeout.value_or(std::chrono::seconds(1)));
        return;
    }
    // A descriptor of -1 is left out by poll.
    pollfd watched[3] = {{kInput, POLLIN, 0},
                         {terminal_guard::redrawWakeDescriptor(), POLLIN, 0},
                         {end_signals::wakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(watched, 3, timeoutMilliseconds(timeout));
    // A hung-up terminal stays readable for ever; waiting on it again would spin.
    if (ready > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))) inputClosed_ = true;
}

TerminalSize TerminalSession::size() const {
    winsize size{};
    if (ioctl(kOutput, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
}

bool TerminalSession::takeRedrawRequest() {
    return terminal_guard::takeRedrawRequest();
}

}  // namespace krombix
