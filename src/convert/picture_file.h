// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "formats/colour_table.h"

namespace krombix {

// Whether the file's name ends as a picture's does (".png", ".jpg", ".gif", ...), letter case
// aside, whether or not its type is read.
bool isPictureName(std::string_view name);

// The endings of the pictures that are read, ".png" first.
std::vector<std::string_view> pictureEndingsRead();

// Raises FormatError for a picture's name whose type is not read, before its file is.
void refuseUnreadPictureType(std::string_view name);

// The palette of a PNG or JPEG picture, by what its bytes begin with; raises FormatError for
// another type of picture or a damaged one.
Palette readPicture(std::string_view name, std::string_view bytes);

}  // namespace krombix
