// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// A MAP file read as pload reads it: its first 256 lines through the editor's line reader and
// line parser. Components outside 0..255, which the editor keeps, are clamped (and noted).
Palette readMapPalette(std::string_view bytes);

// 256 lines as psave writes them.
std::string writeMapPalette(const Palette& palette);

}  // namespace krombix
