// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace krombix {

class WholeFiles;

// As much as any palette file needs, with room to spare: the largest MAP file that pload reads.
inline constexpr std::size_t kLargestInput = std::size_t{256} << 20;

// The whole of a regular file; raises FormatError saying why it cannot be had.
std::string readInputFile(WholeFiles& files, const std::string& path);

}  // namespace krombix
