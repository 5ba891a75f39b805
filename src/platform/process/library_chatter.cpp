// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process/library_chatter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>

#if KROMBIX_SANITIZE
#include <sanitizer/common_interface_defs.h>
#endif

namespace krombix {

namespace {

int programStandardError = -1;
std::terminate_handler standardTerminate = nullptr;

// The standard handler says which exception ended the program; it says so where the user sees it.
[[noreturn]] void terminateOnProgramStandardError() {
    if (programStandardError >= 0) ::dup2(programStandardError, STDERR_FILENO);
    if (standardTerminate != nullptr) standardTerminate();
    std::abort();
}

void reportSanitizerFindingsOnProgramStandardError() {
#if KROMBIX_SANITIZE
    __sanitizer_set_report_fd(
        reinterpret_cast<void*>(static_cast<std::intptr_t>(programStandardError)));
#endif
}

}  // namespace

void keepLibraryChatterOffTheTerminal() {
    programStandardError = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    // Also when the program was started without standard error: a file opened later must never
    // become descriptor 2 and take what a library prints.
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0 && nowhere != STDERR_FILENO) {
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
    if (programStandardError < 0) return;
    standardTerminate = std::set_terminate(terminateOnProgramStandardError);
    reportSanitizerFindingsOnProgramStandardError();
}

void reportOnProgramStandardError(std::string_view report) {
    // Until standard error is led to /dev/null, descriptor 2 is still the program's own.
    const int descriptor = programStandardError >= 0 ? programStandardError : STDERR_FILENO;
    while (!report.empty()) {
        const ssize_t written = ::write(descriptor, report.data(), report.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        report.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace krombix
