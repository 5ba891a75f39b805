// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// A GIMP palette: "GIMP Palette", then optional "Name:" and "Columns:" lines, "#" comments and
// one "R G B name" line a colour. Fewer than 256 colours leave the rest black, more are cut at
// 256 (both noted); the colours' names are dropped.
Palette readGimpPalette(std::string_view bytes);
std::string writeGimpPalette(const Palette& palette);

}  // namespace krombix
