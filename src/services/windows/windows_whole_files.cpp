// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/windows/windows_whole_files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

#include "services/failure.h"
#include "services/os_error_mapping.h"
#include "services/windows/utf16.h"
#include "services/windows/windows_errors.h"
#include "services/windows/windows_handle.h"

namespace krombix {

namespace {

constexpr int kNewFileAttempts = 100;
constexpr DWORD kLargestTransfer = 1 << 20;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What the new file takes over from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

WholeFile refused(ReadRefusal refusal, DWORD windowsError = ERROR_SUCCESS) {
    WholeFile file;
    file.refusal = refusal;
    if (windowsError != ERROR_SUCCESS) file.systemMessage = windowsErrorMessage(windowsError);
    return file;
}

int openingFailureNow() {
    return openingFailure(systemErrorOfWindowsError(GetLastError()), FileAccess::writing);
}

int transferFailureNow() {
    return transferFailure(systemErrorOfWindowsError(GetLastError()));
}

bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Everything up to the path's last name: where a file beside it goes.
std::wstring folderPrefix(const std::wstring& path) {
    const std::size_t end = path.find_last_of(L"/\\:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// As on Linux: hidden by its dot where that counts, and telling whose it was.
std::wstring temporaryName(const std::wstring& folder) {
    static std::mt19937_64 generator{std::random_device{}()};
    wchar_t name[64];
    std::swprintf(name, sizeof name / sizeof name[0], L".krombix-%lu-%016llx.tmp",
                  static_cast<unsigned long>(GetCurrentProcessId()),
                  static_cast<unsigned long long>(generator()));
    return folder + name;
}

// While it is being written, the new file goes when its handle closes, however the program
// ends; it is kept only once it is whole.
bool setDeletedOnClose(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// 0, or the failure number.
int writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD size =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestTransfer));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data(), size, &wrote, nullptr)) return transferFailureNow();
        // A write that takes nothing at all has found no room.
        if (wrote == 0) return error::kDiskFull;
        bytes.remove_prefix(wrote);
    }
    return 0;
}

// The file that a save replaces, open for writing, so that the system says whether it may be
// written.
struct Target {
    std::wstring path;
    WindowsHandle file;  // none when the file is still to be made
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    bool hasOtherNames = false;  // hard links, which a new file would leave with the old text
};

std::optional<std::wstring> finalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

DWORD keptAttributes(DWORD attributes) {
    const DWORD kept = attributes & kKeptAttributes;
    return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

// 0 with the target found, or the failure number.
int findTarget(const std::wstring& path, Target& target) {
    target.path = path;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return 0;
        return openingFailureNow();
    }
    if (isFolder(attributes)) return error::kPathFileAccessError;
    target.file = WindowsHandle(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target.file) return openingFailureNow();
    if (GetFileType(target.file.get()) != FILE_TYPE_DISK) return error::kDeviceUnavailable;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(target.file.get(), &info)) return openingFailureNow();
    target.attributes = keptAttributes(info.dwFileAttributes);
    target.hasOtherNames = info.nNumberOfLinks > 1;
    // A symbolic link is followed to the file it names; where the system cannot say which file
    // that is, the name given is the one replaced.
    if (const auto named = finalPath(target.file.get())) target.path = *named;
    return 0;
}

struct NewFile {
    std::wstring path;
    WindowsHandle file;
    DWORD windowsError = ERROR_SUCCESS;
};

// A fresh name is tried until one is free, so that no other file is ever opened by mistake.
NewFile createNewFile(const Target& target) {
    NewFile made;
    const std::wstring folder = folderPrefix(target.path);
    for (int attempt = 0; attempt < kNewFileAttempts; ++attempt) {
        made.path = temporaryName(folder);
        made.file =
            WindowsHandle(CreateFileW(made.path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                      nullptr, CREATE_NEW, target.attributes, nullptr));
        if (made.file) {
            setDeletedOnClose(made.file.get(), true);
            return made;
        }
        made.windowsError = GetLastError();
        if (made.windowsError != ERROR_FILE_EXISTS && made.windowsError != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    made.path.clear();
    return made;
}

// The whole text from the start, then cut to its length and flushed.
int overwrite(HANDLE target, std::string_view bytes) {
    if (!SetFilePointerEx(target, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        return transferFailureNow();
    }
    if (const int failed = writeAll(target, bytes)) return failed;
    if (!SetEndOfFile(target) || !FlushFileBuffers(target)) return transferFailureNow();
    return 0;
}

// The target's bytes as they are, so that a rewrite that fails part-way can put them back.
std::optional<std::string> oldBytes(const std::wstring& path) {
    const WindowsHandle file(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(buffer, got);
    }
}

// The target itself rewritten, its old bytes held first and put back after any failure; a
// target that cannot be read is refused rather than rewritten without them.
int writeInPlace(const Target& target, std::string_view bytes) {
    const auto old = oldBytes(target.path);
    if (!old) return openingFailureNow();
    const int failed = overwrite(target.file.get(), bytes);
    if (failed != 0) overwrite(target.file.get(), *old);
    return failed;
}

// The new file, whole and on disk, takes the target's place in one step.
int replaceWithNewFile(Target& target, NewFile& made, std::string_view bytes) {
    if (const int failed = writeAll(made.file.get(), bytes)) return failed;
    if (!FlushFileBuffers(made.file.get())) return transferFailureNow();
    target.file.reset();
    if (!setDeletedOnClose(made.file.get(), false)) return transferFailureNow();
    if (!MoveFileExW(made.path.c_str(), target.path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const int failed = transferFailureNow();
        setDeletedOnClose(made.file.get(), true);
        return failed;
    }
    return 0;
}

bool isRefusal(DWORD windowsError) {
    return windowsError == ERROR_ACCESS_DENIED;
}

}  // namespace

WholeFile WindowsWholeFiles::read(const std::string& path, std::size_t most) {
    const auto name = utf16FromUtf8(path);
    if (!name) return refused(ReadRefusal::systemError, ERROR_INVALID_NAME);
    if (isFolder(GetFileAttributesW(name->c_str()))) return refused(ReadRefusal::folder);
    const WindowsHandle file(CreateFileW(name->c_str(), GENERIC_READ, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return refused(ReadRefusal::systemError, GetLastError());
    // A device, a console or a pipe is never read.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return refused(ReadRefusal::notRegularFile);
    WholeFile whole;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            return refused(ReadRefusal::systemError, GetLastError());
        }
        if (got == 0) return whole;
        if (whole.bytes.size() + got > most) return refused(ReadRefusal::tooLarge);
        whole.bytes.append(buffer, got);
    }
}

int WindowsWholeFiles::save(const std::string& path, std::string_view bytes) {
    if (path.empty()) return error::kBadFileNameOrNumber;
    const auto name = utf16FromUtf8(path);
    if (!name) return error::kBadFileName;
    Target target;
    if (const int failed = findTarget(*name, target)) return failed;
    if (target.hasOtherNames) return writeInPlace(target, bytes);
    NewFile made = createNewFile(target);
    if (made.file) return replaceWithNewFile(target, made, bytes);
    if (target.file && isRefusal(made.windowsError)) return writeInPlace(target, bytes);
    return openingFailure(systemErrorOfWindowsError(made.windowsError), FileAccess::writing);
}

int WindowsWholeFiles::listFolder(const std::string& folder, std::vector<std::string>& names,
                                  std::string& why) {
    const auto name = utf16FromUtf8(folder);
    if (!name) {
        why = windowsErrorMessage(ERROR_INVALID_NAME);
        return -1;
    }
    std::wstring pattern = *name;
    if (!pattern.empty() && pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        why = windowsErrorMessage(GetLastError());
        return -1;
    }
    do {
        const std::wstring_view entry = found.cFileName;
        if (entry != L"." && entry != L"..") names.push_back(utf8FromUtf16(entry));
    } while (FindNextFileW(search, &found));
    const DWORD ended = GetLastError();
    FindClose(search);
    if (ended == ERROR_NO_MORE_FILES) return 0;
    why = windowsErrorMessage(ended);
    return -1;
}

bool WindowsWholeFiles::exists(const std::string& path) {
    const auto name = utf16FromUtf8(path);
    return name && GetFileAttributesW(name->c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace krombix
