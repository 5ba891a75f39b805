// SPDX-License-Identifier: GPL-2.0-or-later
#include "pty_editor.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>

namespace krombix::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::string_view kFrameCorner = "\xe2\x94\x98";
constexpr std::string_view kStatusRequest = "\x1bP$qm\x1b\\";
constexpr std::string_view kAttributesRequest = "\x1b[c";
constexpr auto kGiveUp = std::chrono::seconds(10);

[[noreturn]] void runEditor(const std::vector<std::pair<std::string, std::string>>& environment,
                            const std::string& folder) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "COLORTERM", "SSH_CONNECTION", "SSH_TTY",
                             "TERMINFO", "TERMINFO_DIRS"}) {
        ::unsetenv(name);
    }
    ::setenv("HOME", "/nonexistent", 1);
    ::setenv("TERM", "xterm-256color", 1);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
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

// User and system time of the process so far, in clock ticks (fields 14 and 15 of its stat).
long processorTicks(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::string field;
    long user = 0, system = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) user = std::stol(field);
        if (index == 15) system = std::stol(field);
    }
    return user + system;
}

// Bytes to write at their time: an answer's or a step's pieces, the pauses between them kept.
struct Writes {
    std::deque<std::pair<Clock::time_point, std::string>> due;

    void answer(std::string_view bytes) {
        auto at = due.empty() ? Clock::now() : std::max(Clock::now(), due.back().first);
        for (;;) {
            const std::size_t pause = bytes.find(kAnswerPause);
            due.emplace_back(at, std::string(bytes.substr(0, pause)));
            if (pause == std::string_view::npos) return;
            bytes.remove_prefix(pause + 1);
            at += kAnswerPauseLength;
        }
    }

    void writeDue(int descriptor) {
        while (!due.empty() && due.front().first <= Clock::now()) {
            writeAll(descriptor, due.front().second);
            due.pop_front();
        }
    }
};

}  // namespace

PtyRun runEditorOnPty(const std::vector<std::pair<std::string, std::string>>& environment,
                      const TerminalAnswers& answers, std::chrono::milliseconds settle,
                      const PtyScript& script) {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return {};
    if (child == 0) runEditor(environment, script.folder);

    PtyRun run;
    Writes writes;
    bool statusAnswered = false, attributesAnswered = false, escPressed = false;
    std::optional<Clock::time_point> framed, idleFrom;
    long ticksBefore = 0;
    std::size_t step = 0, stepOutput = 0;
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
            writes.answer(answers.toStatusRequest);
        }
        if (!attributesAnswered && run.output.find(kAttributesRequest) != std::string::npos) {
            attributesAnswered = true;
            writes.answer(answers.toAttributesRequest);
        }
        writes.writeDue(master);
        if (!framed && run.output.find(kFrameCorner) != std::string::npos) framed = Clock::now();
        if (!framed || Clock::now() - *framed < settle) continue;
        if (script.measureIdle.count() > 0 && run.idleTicks < 0) {
            if (!idleFrom) {
                idleFrom = Clock::now();
                ticksBefore = processorTicks(child);
            } else if (Clock::now() - *idleFrom >= script.measureIdle) {
                run.idleTicks = processorTicks(child) - ticksBefore;
                stepOutput = run.output.size();
            }
            continue;
        }
        if (step < script.steps.size()) {
            const TypedStep& next = script.steps[step];
            if (run.output.find(next.after, stepOutput) == std::string::npos) continue;
            writes.answer(next.bytes);
            stepOutput = run.output.size();
            ++step;
            continue;
        }
        if (!escPressed && writes.due.empty()) {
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
