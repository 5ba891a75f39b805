// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/picture_size.h"

#include <string>

#include "formats/colour_table.h"

namespace krombix {

void checkPictureSize(std::uint64_t width, std::uint64_t height) {
    if (width * height <= kMostPicturePixels) return;
    raiseFormatError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels: more than 268 million pixels are not read");
}

}  // namespace krombix
