// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace krombix {

class FileSystem;

// The file that a save replaces: symbolic links followed to the file they name.
struct WriteTarget {
    std::string path;
    std::optional<struct stat> existing;  // none when the file is still to be made
};

// Raises the opening failures: a missing folder, a folder, a device, a refused path.
WriteTarget findWriteTarget(FileSystem& fileSystem, const std::string& path);

}  // namespace krombix
