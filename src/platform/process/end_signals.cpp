// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process/end_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace krombix::end_signals {

namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile std::sig_atomic_t endingSignal = 0;
int wakePipe[2] = {-1, -1};
bool armed = false;
std::array<struct sigaction, kEndingSignals.size()> formerActions{};
std::array<bool, kEndingSignals.size()> handled{};

void onEndingSignal(int signal) {
    const int savedErrno = errno;
    if (endingSignal == 0) {
        endingSignal = signal;
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

bool openWakePipe() {
    if (wakePipe[0] >= 0) return true;
    if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) == 0) return true;
    wakePipe[0] = wakePipe[1] = -1;
    return false;
}

}  // namespace

bool prepare() {
    return openWakePipe();
}

void arm() {
    // Without a way to wake the waits, the signals keep ending the process at once.
    if (armed || !openWakePipe()) return;
    for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
        ::sigaction(kEndingSignals[index], nullptr, &formerActions[index]);
        handled[index] = formerActions[index].sa_handler != SIG_IGN;
        if (!handled[index]) continue;
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        // File writes and syncs under way are not cut short; the waits poll, which ends anyway.
        action.sa_flags = SA_RESTART;
        sigfillset(&action.sa_mask);
        ::sigaction(kEndingSignals[index], &action, nullptr);
    }
    armed = true;
}

bool requested() {
    return endingSignal != 0;
}

int wakeDescriptor() {
    return wakePipe[0];
}

void sleepUntil(std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    for (auto left = deadline - Clock::now(); left.count() > 0 && !requested();
         left = deadline - Clock::now()) {
        const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
        pollfd wake{wakePipe[0], POLLIN, 0};
        // A descriptor of -1 is left out by poll: then this is a plain sleep.
        ::ppoll(&wake, 1, &timeout, nullptr);
    }
}

void release() {
    if (!armed) return;
    armed = false;
    for (std::size_t index = 0; index < kEndingSignals.size(); ++index) {
        if (handled[index]) ::sigaction(kEndingSignals[index], &formerActions[index], nullptr);
    }
    if (endingSignal != 0) ::raise(endingSignal);
}

}  // namespace krombix::end_signals
