// SPDX-License-Identifier: GPL-2.0-or-later
// Debian ships libpng and libjpeg-turbo for Linux only, so krombix-convert.exe reads no pictures:
// it says so and where they are read.
#include "convert/jpeg_picture.h"
#include "convert/png_picture.h"

#include <string>

namespace krombix {

namespace {

[[noreturn]] void refusePicture(std::string_view type) {
    raiseFormatError(std::string(type) +
                     " pictures are not read by krombix-convert.exe: convert them with the Linux "
                     "krombix-convert or in the web page");
}

}  // namespace

Palette readPngPicture(std::string_view) {
    refusePicture("PNG");
}

Palette readJpegPicture(std::string_view) {
    refusePicture("JPEG");
}

}  // namespace krombix
