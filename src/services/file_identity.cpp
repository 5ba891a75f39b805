// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/file_identity.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "services/file_system.h"

namespace krombix {

namespace {

constexpr mode_t kModeBits = 07777;
// A file capability belongs to the contents it was given for: the system drops it at any write.
constexpr std::string_view kCapability = "security.capability";

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The copy may have come with attributes of its own (a folder's default ACL): they go.
bool copyAttributes(FileSystem& fileSystem, int originalFd, int copyFd) {
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (fileSystem.listAttributes(originalFd, wanted) != 0) return false;
    if (fileSystem.listAttributes(copyFd, present) != 0) return false;
    for (const std::string& name : present) {
        if (!contains(wanted, name) && fileSystem.removeAttribute(copyFd, name) != 0) return false;
    }
    std::string value;
    for (const std::string& name : wanted) {
        if (name == kCapability) continue;
        if (fileSystem.getAttribute(originalFd, name, value) != 0) return false;
        if (fileSystem.setAttribute(copyFd, name, value) != 0) return false;
    }
    return true;
}

bool sameIdentity(const struct stat& a, const struct stat& b) {
    return a.st_uid == b.st_uid && a.st_gid == b.st_gid &&
           (a.st_mode & kModeBits) == (b.st_mode & kModeBits);
}

}  // namespace

// The order matters: a change of owner clears the set-id bits, and the mode set last is checked
// where it holds a set-group-id bit, which the system drops unasked when the user may not give
// it; every other bit is set as asked or refused.
bool keepIdentity(FileSystem& fileSystem, int originalFd, const struct stat& original, int copyFd,
                  const struct stat& copyAsMade) {
    struct stat copy = copyAsMade;
    if ((copy.st_uid != original.st_uid || copy.st_gid != original.st_gid) &&
        fileSystem.fchown(copyFd, original.st_uid, original.st_gid) != 0) {
        return false;
    }
    if (!copyAttributes(fileSystem, originalFd, copyFd)) return false;
    if (fileSystem.fchmod(copyFd, original.st_mode & kModeBits) != 0) return false;
    if ((original.st_mode & S_ISGID) == 0) return true;
    return fileSystem.fstat(copyFd, copy) == 0 && sameIdentity(copy, original);
}

}  // namespace krombix
