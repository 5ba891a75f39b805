// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// The palette of a PNG picture (see PictureColours), its pixels as stored: no gamma or colour
// profile applied, as a browser gives them with colour conversion off. Raises FormatError for a
// damaged file.
Palette readPngPicture(std::string_view bytes);

}  // namespace krombix
