// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace krombix {

// The 8 x 16 code page 437 font, compiled in at build time: glyph c is bytes 16c..16c+15, one
// byte per row from the top, bit 7 the leftmost pixel.
extern const std::array<std::uint8_t, 4096> kVgaFont8x16;

}  // namespace krombix
