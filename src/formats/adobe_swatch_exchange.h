// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// Adobe Swatch Exchange 1.0: "ASEF", the version, then blocks of swatches and of groups' starts
// and ends. RGB is read as it is; grey, CMYK and Lab are made RGB (noted how). The swatches of
// every group are read in order as one list (noted where that flattens groups); a file that is
// one group gives the palette the group's name. Swatch names and spot kinds are dropped; fewer
// than 256 leave the rest black, more are cut at 256.
Palette readAdobeSwatchExchange(std::string_view bytes);

// One group under the palette's name of 256 RGB swatches named "Index N".
std::string writeAdobeSwatchExchange(const Palette& palette);

}  // namespace krombix
