// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/temporary_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

#include "services/file_name.h"
#include "services/file_system.h"

namespace krombix {

namespace {

constexpr std::string_view kPrefix = ".krombix-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 16;
// The most that Linux lets pid_max be, for a machine that does not say what its own is.
constexpr long kHighestPidAnywhere = 4194304;

bool isLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isProcessId(std::string_view digits, long highestPid) {
    if (digits.empty() || digits.front() == '0') return false;
    long pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return error == std::errc{} && end == digits.data() + digits.size() && pid <= highestPid;
}

long highestPid(FileSystem& fileSystem) {
    const int fd = fileSystem.open("/proc/sys/kernel/pid_max", O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return kHighestPidAnywhere;
    char text[32];
    const ssize_t got = fileSystem.read(fd, text, sizeof text);
    fileSystem.close(fd);
    long pid = 0;
    if (got <= 0 || std::from_chars(text, text + got, pid).ec != std::errc{} || pid <= 0) {
        return kHighestPidAnywhere;
    }
    return pid;
}

bool isLockRefused(int systemError) {
    return systemError == EAGAIN || systemError == EACCES;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isOwnRegularFile(const struct stat& info, uid_t user) {
    return S_ISREG(info.st_mode) && info.st_uid == user;
}

// Removed only when it is the user's regular file and no save holds its lock; the name is
// looked at and removed relative to the folder, so no link anywhere leads elsewhere.
void removeIfStale(FileSystem& fileSystem, int folderFd, const std::string& name, uid_t user) {
    struct stat listed {};
    if (fileSystem.lstatAt(folderFd, name, listed) != 0 || !isOwnRegularFile(listed, user)) return;
    const int fd = fileSystem.openAt(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    if (fileSystem.fstat(fd, opened) == 0 && sameFile(opened, listed) &&
        isOwnRegularFile(opened, user) && fileSystem.lockWhole(fd, false) == 0) {
        fileSystem.unlinkAt(folderFd, name);
    }
    fileSystem.close(fd);
}

}  // namespace

std::string temporaryPath(const std::string& folder) {
    static std::mt19937_64 generator{std::random_device{}()};
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(generator()));
    std::string name(kPrefix);
    name += std::to_string(::getpid());
    name += '-';
    name.append(digits, kRandomDigits);
    name += kSuffix;
    return joinPath(folder, name);
}

bool isTemporaryName(std::string_view name, long highestPid) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != kRandomDigits) return false;
    for (char c : name.substr(dash + 1)) {
        if (!isLowerHexDigit(c)) return false;
    }
    return isProcessId(name.substr(0, dash), highestPid);
}

bool holdTemporary(FileSystem& fileSystem, int fd, struct stat& info) {
    if (fileSystem.lockWhole(fd, true) != 0 && isLockRefused(errno)) return false;
    // A clean-up that took the lock between the file's making and ours has removed it already.
    return fileSystem.fstat(fd, info) == 0 && info.st_nlink > 0;
}

void removeStaleTemporaries(FileSystem& fileSystem, const std::string& folder) noexcept {
    const int folderFd = fileSystem.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd < 0) return;
    try {
        std::vector<std::string> names;
        if (fileSystem.listFolder(folderFd, names) == 0) {
            const long pidLimit = highestPid(fileSystem);
            const uid_t user = ::geteuid();
            for (const std::string& name : names) {
                if (isTemporaryName(name, pidLimit)) {
                    removeIfStale(fileSystem, folderFd, name, user);
                }
            }
        }
    } catch (...) {
        // Out of memory for the listing: the stale files wait for a later run.
    }
    fileSystem.close(folderFd);
}

void TemporaryCleanUp::beforeFirstSaveInto(FileSystem& fileSystem,
                                           const std::string& folder) noexcept {
    try {
        if (!cleaned_.insert(folder).second) return;
    } catch (...) {
        return;
    }
    removeStaleTemporaries(fileSystem, folder);
}

}  // namespace krombix
