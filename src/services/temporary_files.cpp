// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

#include "services/file_name.h"
#include "services/file_system.h"

namespace krombix {

namespace {

constexpr std::string_view kPrefix = ".krombix-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 16;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The process id in a name of the form ".krombix-<pid>-<16 hex digits>.tmp", or 0.
pid_t ownerOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != kRandomDigits) return 0;
    for (char c : name.substr(dash + 1)) {
        if (!isHexDigit(c)) return 0;
    }
    long long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc{} || end != name.data() + dash || pid <= 0 || pid > 0x3fffffff) return 0;
    return static_cast<pid_t>(pid);
}

// A process of another user answers with EPERM: it runs all the same.
bool processRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string temporaryPath(const std::string& folder) {
    static std::mt19937_64 generator{std::random_device{}()};
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%ld-%016llx%.*s", static_cast<int>(kPrefix.size()),
                  kPrefix.data(), static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(generator()), static_cast<int>(kSuffix.size()),
                  kSuffix.data());
    return joinPath(folder, name);
}

void removeStaleTemporaries(FileSystem& fileSystem, const std::string& folder) noexcept {
    try {
        std::vector<std::string> names;
        if (fileSystem.listFolder(folder, names) != 0) return;
        const pid_t self = ::getpid();
        for (const std::string& name : names) {
            const pid_t owner = ownerOf(name);
            if (owner != 0 && owner != self && !processRuns(owner)) {
                fileSystem.unlink(joinPath(folder, name));
            }
        }
    } catch (...) {
        // Out of memory for the listing: the stale files wait for the next save.
    }
}

}  // namespace krombix
