// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/windows/windows_console.h"

#include <windows.h>

#include <algorithm>

#include "services/windows/utf16.h"

namespace krombix {

namespace {

constexpr std::size_t kLargestTransfer = 1 << 16;

bool writeToConsole(HANDLE console, std::wstring_view text) {
    while (!text.empty()) {
        const DWORD size = static_cast<DWORD>(std::min(text.size(), kLargestTransfer));
        DWORD wrote = 0;
        if (!WriteConsoleW(console, text.data(), size, &wrote, nullptr) || wrote == 0) {
            return false;
        }
        text.remove_prefix(wrote);
    }
    return true;
}

bool writeBytes(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD size = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data(), size, &wrote, nullptr) || wrote == 0) return false;
        bytes.remove_prefix(wrote);
    }
    return true;
}

}  // namespace

bool writeStandard(StandardStream stream, std::string_view text) {
    if (text.empty()) return true;
    const HANDLE handle =
        GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        if (const auto wide = utf16FromUtf8(text)) return writeToConsole(handle, *wide);
    }
    return writeBytes(handle, text);
}

}  // namespace krombix
