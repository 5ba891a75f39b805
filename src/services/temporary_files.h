// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/stat.h>

#include <set>
#include <string>
#include <string_view>

namespace krombix {

class FileSystem;

// A fresh name beside the files of `folder` for a file being written: hidden, of the form
// ".krombix-<process id>-<16 hex digits>.tmp", so that a user can tell whose it was.
std::string temporaryPath(const std::string& folder);

// Whether `name` is exactly a name that `temporaryPath` gives on a machine whose process ids
// go up to `highestPid`: the id in decimal without leading zeros, the digits in lower case.
bool isTemporaryName(std::string_view name, long highestPid);

// Marks the new file open as `fd` as being written, for as long as it stays open, with a lock
// that any process's clean-up sees. Gives false when a clean-up got to the file first and
// removes it: the caller then takes a fresh name. Where the file system keeps no locks, the file
// is written unmarked; a clean-up there cannot take a lock either, and leaves it.
bool holdTemporary(FileSystem& fileSystem, int fd, struct stat& info);

// Removes the temporary files in `folder` that no save holds (killed, or the machine lost power,
// before it could clean up): regular files of the user, found without following any link.
void removeStaleTemporaries(FileSystem& fileSystem, const std::string& folder) noexcept;

// The clean-up once per folder in a run: a save of this run holds its own files, and what
// another one leaves behind is left to the next run's first save there.
class TemporaryCleanUp {
public:
    void beforeFirstSaveInto(FileSystem& fileSystem, const std::string& folder) noexcept;

private:
    std::set<std::string> cleaned_;
};

}  // namespace krombix
