// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// The palette of a JPEG picture (see PictureColours), greys and CMYK made red, green and blue.
// Raises FormatError for a damaged or cut-off file.
Palette readJpegPicture(std::string_view bytes);

}  // namespace krombix
