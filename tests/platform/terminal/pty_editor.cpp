// SPDX-License-Identifier: GPL-2.0-or-later
#include "pty_editor.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace krombix::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::string_view kFrameCorner = "\xe2\x94\x98";
constexpr std::string_view kStatusRequest = "\x1bP$qm\x1b\\";
constexpr std::string_view kAttributesRequest = "\x1b[c";
constexpr auto kGiveUp = std::chrono::seconds(10);

[[noreturn]] void runEditor(const std::vector<std::pair<std::string, std::string>>& environment) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "COLORTERM", "SSH_CONNECTION", "SSH_TTY",
                             "TERMINFO", "TERMINFO_DIRS"}) {
        ::unsetenv(name);
    }
    ::setenv("HOME", "/nonexistent", 1);
    ::setenv("TERM", "xterm-256color", 1);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl(KROMBIX_BINARY, KROMBIX_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
}

void writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

PtyRun runEditorOnPty(const std::vector<std::pair<std::string, std::string>>& environment,
                      const TerminalAnswers& answers, std::chrono::milliseconds settle) {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return {};
    if (child == 0) runEditor(environment);

    PtyRun run;
    bool statusAnswered = false, attributesAnswered = false, escPressed = false;
    std::optional<Clock::time_point> framed;
    const auto start = Clock::now();
    int status = 0;
    while (Clock::now() - start < kGiveUp) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 10) > 0) {
            char buffer[4096];
            const ssize_t count = ::read(master, buffer, sizeof buffer);
            if (count > 0) run.output.append(buffer, static_cast<std::size_t>(count));
        }
        if (!statusAnswered && run.output.find(kStatusRequest) != std::string::npos) {
            statusAnswered = true;
            writeAll(master, answers.toStatusRequest);
        }
        if (!attributesAnswered && run.output.find(kAttributesRequest) != std::string::npos) {
            attributesAnswered = true;
            writeAll(master, answers.toAttributesRequest);
        }
        if (!framed && run.output.find(kFrameCorner) != std::string::npos) framed = Clock::now();
        if (framed && !escPressed && Clock::now() - *framed >= settle) {
            escPressed = true;
            writeAll(master, "\x1b");
        }
    }
    if (run.exitStatus < 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    // What was written before the end and not read yet.
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) break;
        char buffer[4096];
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(master);
    return run;
}

}  // namespace krombix::testing
