// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// A hex list as Lospec gives palettes: one RRGGBB a line, in either letter case (a leading '#'
// and blank lines taken too). Fewer than 256 colours leave the rest black, more are cut at 256.
Palette readLospecHex(std::string_view bytes);
std::string writeLospecHex(const Palette& palette);  // 256 lines, lower case

}  // namespace krombix
