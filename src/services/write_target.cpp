// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/write_target.h"

#include <unistd.h>

#include <cerrno>

#include "services/failure.h"
#include "services/file_checks.h"
#include "services/file_name.h"
#include "services/file_system.h"

namespace krombix {

namespace {
// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMostLinksFollowed = 40;

bool isStickyAndWorldWritable(const struct stat& folder) {
    return (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

// The kernel's rule for protected symbolic links, applied whatever the machine's setting: in a
// sticky world-writable folder only a link of the saver or of the folder's owner is followed, so
// that another user cannot point a save at a file that the saver alone may write.
void requireFollowableLink(FileSystem& fileSystem, const std::string& linkPath,
                           const struct stat& link) {
    if (link.st_uid == ::geteuid()) return;
    struct stat folder {};
    if (fileSystem.stat(splitPath(linkPath).folder, folder) != 0) {
        raiseFailure(openingFailure(errno, FileAccess::writing));
    }
    if (isStickyAndWorldWritable(folder) && folder.st_uid != link.st_uid) {
        raiseFailure(error::kPermissionDenied);
    }
}
}  // namespace

WriteTarget findWriteTarget(FileSystem& fileSystem, const std::string& path) {
    std::string current = path;
    for (int links = 0; links <= kMostLinksFollowed; ++links) {
        struct stat info {};
        if (fileSystem.lstat(current, info) != 0) {
            const int systemError = errno;
            if (systemError == ENOENT && isFolder(fileSystem, splitPath(current).folder)) {
                if (splitPath(current).base.empty()) raiseFailure(error::kPathNotFound);
                return {current, std::nullopt};
            }
            raiseForPath(fileSystem, current, systemError, FileAccess::writing);
        }
        if (!S_ISLNK(info.st_mode)) {
            requireRegularFile(info);
            return {current, info};
        }
        requireFollowableLink(fileSystem, current, info);
        std::string linkText;
        if (fileSystem.readLink(current, linkText) != 0) {
            raiseFailure(openingFailure(errno, FileAccess::writing));
        }
        current = joinPath(splitPath(current).folder, linkText);
    }
    raiseFailure(openingFailure(ELOOP, FileAccess::writing));
}

}  // namespace krombix
