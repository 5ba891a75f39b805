// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

#include "services/os_error_mapping.h"

namespace krombix {

class FileSystem;

// Only disk files are opened: raises 75 for a folder and 68 for a device, FIFO or socket.
void requireRegularFile(const struct stat& info);

bool isFolder(FileSystem& fileSystem, const std::string& path);

// Raises the failure for a system error met on `path`; a missing name is a missing file
// when its folder exists, else a missing folder.
[[noreturn]] void raiseForPath(FileSystem& fileSystem, const std::string& path, int systemError,
                               FileAccess access);

}  // namespace krombix
