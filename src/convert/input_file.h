// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>

#ifndef _WIN32
#include "services/posix_whole_files.h"
#endif

namespace krombix {

class WholeFiles;

// As much as any palette file needs, with room to spare: the largest MAP file that pload reads.
inline constexpr std::size_t kLargestInput = std::size_t{256} << 20;

// The whole of a regular file; raises FormatError saying why it cannot be had.
std::string readInputFile(WholeFiles& files, const std::string& path);

#ifndef _WIN32
// The file as the POSIX calls of `fileSystem` find it.
inline std::string readInputFile(FileSystem& fileSystem, const std::string& path) {
    PosixWholeFiles files(fileSystem);
    return readInputFile(files, path);
}
#endif

}  // namespace krombix
