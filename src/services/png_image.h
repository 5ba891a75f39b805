// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace krombix {

// A PNG file of 8-bit RGBA holding `argb` (0xAARRGGBB, row by row), its image data deflated by
// zlib where the build has it (services/deflate/zlib_stream.h).
std::vector<unsigned char> encodePng(int width, int height, const std::vector<std::uint32_t>& argb);

}  // namespace krombix
