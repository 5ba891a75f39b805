// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/stat.h>

namespace krombix {

class FileSystem;

// Gives the file open as `copyFd` what the file open as `originalFd` is, apart from its
// contents: owner and group, all mode bits, extended attributes (the POSIX ACL among them), but
// not a file capability. `copyAsMade` is the copy as it was made. Gives false when any of it
// cannot be given, as for a user who may not give a file away.
bool keepIdentity(FileSystem& fileSystem, int originalFd, const struct stat& original, int copyFd,
                  const struct stat& copyAsMade);

}  // namespace krombix
