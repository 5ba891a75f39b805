// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// A GIMP palette: "GIMP Palette", then optional "Name:", "Columns:" and "Channels:" lines, "#"
// comments and one "R G B name" line a colour ("R G B A name" after "Channels: RGBA", the alpha
// dropped). Fewer than 256 colours leave the rest black, more are cut at 256 (both noted); the
// colours' names are dropped. Written as RGB.
Palette readGimpPalette(std::string_view bytes);
std::string writeGimpPalette(const Palette& palette);

}  // namespace krombix
