// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// An Adobe colour table: 256 RGB triples (768 bytes), optionally followed by the count of
// colours in use and the transparent index, each 16 bits big-endian (772 bytes).
Palette readAdobeColourTable(std::string_view bytes);
std::string writeAdobeColourTable(const Palette& palette);  // 772 bytes, all 256 in use

}  // namespace krombix
