// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// A JASC palette: "JASC-PAL", "0100", the count (1..256), then one "R G B" line a colour.
Palette readJascPalette(std::string_view bytes);
std::string writeJascPalette(const Palette& palette);

}  // namespace krombix
