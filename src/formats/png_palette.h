// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "formats/colour_table.h"

namespace krombix {

inline constexpr int kPngStripHeight = 16;

// The palette as a picture to share: 256 x 16 pixels, one column an entry.
std::string writePngPalette(const Palette& palette);

}  // namespace krombix
