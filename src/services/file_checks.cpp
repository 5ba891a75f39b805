// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/file_checks.h"

#include <cerrno>

#include "services/failure.h"
#include "services/file_name.h"
#include "services/file_system.h"

namespace krombix {

void requireRegularFile(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) raiseFailure(error::kPathFileAccessError);
    if (!S_ISREG(info.st_mode)) raiseFailure(error::kDeviceUnavailable);
}

bool isFolder(FileSystem& fileSystem, const std::string& path) {
    struct stat info {};
    return fileSystem.stat(path, info) == 0 && S_ISDIR(info.st_mode);
}

void raiseForPath(FileSystem& fileSystem, const std::string& path, int systemError,
                  FileAccess access) {
    if (systemError == ENOENT && !isFolder(fileSystem, splitPath(path).folder)) {
        raiseFailure(error::kPathNotFound);
    }
    raiseFailure(openingFailure(systemError, access));
}

}  // namespace krombix
