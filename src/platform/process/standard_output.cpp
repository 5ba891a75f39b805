// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process/standard_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process/library_chatter.h"
#include "services/failure.h"
#include "services/os_error_mapping.h"

namespace krombix {

namespace {

// A pipe that another program made non-blocking is waited on, not taken for a failure.
void awaitRoom() noexcept {
    pollfd room{STDOUT_FILENO, POLLOUT, 0};
    ::poll(&room, 1, -1);
}

}  // namespace

int writeToStandardOutput(std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            awaitRoom();
            continue;
        }
        if (written < 0) return errno;
        if (written == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string standardOutputFailureReport(std::string_view program, int systemError) {
    std::string report(program);
    report += ": standard output: ";
    report += failureMessage(transferFailure(systemError));
    report += '\n';
    return report;
}

int answer(std::string_view program, std::string_view output, std::string_view errors, int status) {
    const int failed = writeToStandardOutput(output);
    reportOnProgramStandardError(errors);
    if (failed == 0) return status;
    reportOnProgramStandardError(standardOutputFailureReport(program, failed));
    return status != 0 ? status : 1;
}

}  // namespace krombix
