// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace krombix {

class FileSystem;

// A fresh name beside the files of `folder` for a file being written: hidden, and carrying the
// process id, so that one left by a process that died can be told from one still being written.
std::string temporaryPath(const std::string& folder);

// Removes the temporary files in `folder` whose process no longer runs (killed, or the machine
// lost power, before it could clean up). Those of running processes are left alone.
void removeStaleTemporaries(FileSystem& fileSystem, const std::string& folder) noexcept;

}  // namespace krombix
