// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/png_picture.h"

#include <png.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "convert/picture_size.h"
#include "formats/picture_colours.h"

namespace krombix {

namespace {

// What libpng reports through its callbacks, which leave by a long jump: no object with a
// destructor may live in a frame that the jump passes, so all of it lives here, in the caller's.
struct Decoding {
    const unsigned char* next = nullptr;
    std::size_t left = 0;
    char message[200] = {};
    std::optional<PictureColours> colours;
    std::vector<unsigned char> rows;  // one row, or all of an interlaced picture's
};

void readFromMemory(png_structp png, png_bytep into, png_size_t size) {
    auto* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
    if (size > decoding->left) png_error(png, "the file ends inside the picture");
    std::memcpy(into, decoding->next, size);
    decoding->next += size;
    decoding->left -= size;
}

void onError(png_structp png, png_const_charp message) {
    auto* decoding = static_cast<Decoding*>(png_get_error_ptr(png));
    std::strncpy(decoding->message, message, sizeof decoding->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Every type of PNG as 8-bit RGBA rows.
void askForRgba(png_structp png, png_infop info) {
    png_set_expand(png);  // a colour table, greys of fewer than 8 bits, tRNS as alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if ((png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) == 0 &&
        !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
}

void takeRows(Decoding& decoding, std::size_t width, std::size_t count) {
    for (std::size_t y = 0; y < count; ++y) decoding.colours->addRow(&decoding.rows[y * width * 4]);
}

// Gives false once libpng has failed, the reason in `decoding.message`.
bool decode(png_structp png, png_infop info, Decoding* decoding) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, decoding, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    checkPictureSize(width, height);
    askForRgba(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    decoding->colours.emplace(width);
    // An interlaced picture is whole only after its last pass.
    const std::size_t held = passes > 1 ? height : 1;
    decoding->rows.resize(std::size_t{width} * 4 * held);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, &decoding->rows[(passes > 1 ? y : 0) * std::size_t{width} * 4],
                         nullptr);
            if (passes == 1) takeRows(*decoding, width, 1);
        }
    }
    if (passes > 1) takeRows(*decoding, width, height);
    png_read_end(png, nullptr);
    return true;
}

// Frees libpng's structures however the reading ends.
class PngReader {
public:
    explicit PngReader(Decoding& decoding)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding, onError, onWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {
        if (info_ == nullptr) raiseFormatError("no memory to read the PNG picture");
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

}  // namespace

Palette readPngPicture(std::string_view bytes) {
    Decoding decoding;
    decoding.next = reinterpret_cast<const unsigned char*>(bytes.data());
    decoding.left = bytes.size();
    PngReader reader(decoding);
    if (!decode(reader.png(), reader.info(), &decoding)) {
        raiseFormatError(std::string("a damaged PNG picture: ") + decoding.message);
    }
    return decoding.colours->palette();
}

}  // namespace krombix
