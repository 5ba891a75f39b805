// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace krombix {

// A PNG file of 8-bit RGBA holding `argb` (0xAARRGGBB, row by row). The image data is stored
// without compression, which keeps the encoder to a page and the icons small enough.
std::vector<unsigned char> encodePng(int width, int height, const std::vector<std::uint32_t>& argb);

}  // namespace krombix
