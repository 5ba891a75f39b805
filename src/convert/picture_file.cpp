// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/picture_file.h"

#include <array>
#include <string>

#include "convert/jpeg_picture.h"
#include "convert/png_picture.h"
#include "formats/palette_formats.h"

namespace krombix {

namespace {

struct PictureType {
    std::string_view ending;
    std::string_view name;
    bool read;
};

constexpr std::array<PictureType, 14> kPictureTypes{{
    {".png", "PNG", true},
    {".jpg", "JPEG", true},
    {".jpeg", "JPEG", true},
    {".jpe", "JPEG", true},
    {".gif", "GIF", false},
    {".bmp", "BMP", false},
    {".webp", "WebP", false},
    {".tif", "TIFF", false},
    {".tiff", "TIFF", false},
    {".tga", "TGA", false},
    {".ico", "ICO", false},
    {".avif", "AVIF", false},
    {".heic", "HEIC", false},
    {".jxl", "JPEG XL", false},
}};

const PictureType* typeOfName(std::string_view name) {
    for (const PictureType& type : kPictureTypes) {
        if (hasEnding(name, type.ending)) return &type;
    }
    return nullptr;
}

bool startsWith(std::string_view bytes, std::string_view signature) {
    return bytes.substr(0, signature.size()) == signature;
}

}  // namespace

bool isPictureName(std::string_view name) {
    return typeOfName(name) != nullptr;
}

std::vector<std::string_view> pictureEndingsRead() {
    std::vector<std::string_view> endings;
    for (const PictureType& type : kPictureTypes) {
        if (type.read) endings.push_back(type.ending);
    }
    return endings;
}

void refuseUnreadPictureType(std::string_view name) {
    const PictureType* type = typeOfName(name);
    if (type == nullptr || !type->read) {
        raiseFormatError(std::string(type ? type->name : "such") +
                         " pictures are not read, only PNG and JPEG: save it as one of those");
    }
}

Palette readPicture(std::string_view name, std::string_view bytes) {
    refuseUnreadPictureType(name);
    const PictureType* type = typeOfName(name);
    // The bytes decide, so that a picture under the other one's ending is read all the same.
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return readPngPicture(bytes);
    if (startsWith(bytes, "\xFF\xD8\xFF")) return readJpegPicture(bytes);
    raiseFormatError("not a " + std::string(type->name) + " picture: it does not begin as one");
}

}  // namespace krombix
