// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/windows/windows_console.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "services/failure.h"
#include "services/os_error_mapping.h"
#include "services/windows/utf16.h"
#include "services/windows/windows_errors.h"

namespace krombix {

namespace {

constexpr std::size_t kLargestTransfer = 1 << 16;

DWORD writeToConsole(HANDLE console, std::wstring_view text) {
    while (!text.empty()) {
        const DWORD size = static_cast<DWORD>(std::min(text.size(), kLargestTransfer));
        DWORD wrote = 0;
        if (!WriteConsoleW(console, text.data(), size, &wrote, nullptr)) return GetLastError();
        if (wrote == 0) return ERROR_WRITE_FAULT;
        text.remove_prefix(wrote);
    }
    return ERROR_SUCCESS;
}

DWORD writeBytes(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD size = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data(), size, &wrote, nullptr)) return GetLastError();
        // A write that takes nothing at all has found no room.
        if (wrote == 0) return ERROR_DISK_FULL;
        bytes.remove_prefix(wrote);
    }
    return ERROR_SUCCESS;
}

}  // namespace

unsigned long writeStandard(StandardStream stream, std::string_view text) {
    if (text.empty()) return ERROR_SUCCESS;
    const HANDLE handle =
        GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        if (const auto wide = utf16FromUtf8(text)) return writeToConsole(handle, *wide);
    }
    return writeBytes(handle, text);
}

int answer(std::string_view program, std::string_view output, std::string_view errors, int status) {
    const unsigned long failed = writeStandard(StandardStream::output, output);
    writeStandard(StandardStream::error, errors);
    if (failed == 0) return status;
    std::string report(program);
    report += ": standard output: ";
    report += failureMessage(transferFailure(systemErrorOfWindowsError(failed)));
    report += '\n';
    writeStandard(StandardStream::error, report);
    return status != 0 ? status : 1;
}

}  // namespace krombix
