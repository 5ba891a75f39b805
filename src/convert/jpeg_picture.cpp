// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/jpeg_picture.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, for the message codes.
#include <jerror.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/picture_size.h"
#include "formats/picture_colours.h"

namespace krombix {

namespace {

// What libjpeg reports: its errors leave by a long jump, so no object with a destructor may live
// in a frame that the jump passes; all of it lives here, in the caller's frame.
struct Decoding {
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    char message[JMSG_LENGTH_MAX] = {};
    std::optional<PictureColours> colours;
    std::vector<unsigned char> row;
    std::vector<unsigned char> rgba;  // a CMYK row as RGBA
};

void onError(j_common_ptr jpeg) {
    auto* decoding = static_cast<Decoding*>(jpeg->client_data);
    (*jpeg->err->format_message)(jpeg, decoding->message);
    std::longjmp(decoding->failed, 1);
}

// A picture whose data runs out, or stops making sense, is filled in by libjpeg for the rest of
// its rows: its palette would be made up, and a file of a few hundred bytes could stand for a
// picture of 2^28 pixels to decode.
bool fillsInTheRest(int code) {
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE;
}

void onMessage(j_common_ptr jpeg, int level) {
    if (level < 0 && fillsInTheRest(jpeg->err->msg_code)) onError(jpeg);
}

// Adobe's programs write CMYK inverted, and say so in their marker.
void cmykToRgba(const unsigned char* cmyk, unsigned char* rgba, std::size_t width, bool inverted) {
    for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int i = 0; i < 3; ++i) {
            const unsigned c = inverted ? cmyk[i] : 255u - cmyk[i];
            rgba[i] = static_cast<unsigned char>((c * k + 127) / 255);
        }
        rgba[3] = 255;
    }
}

// Gives false once libjpeg has failed, the reason in `decoding.message`.
bool decode(jpeg_decompress_struct* jpeg, Decoding* decoding, const unsigned char* bytes,
            unsigned long size) {
    if (setjmp(decoding->failed)) return false;
    jpeg_create_decompress(jpeg);
    jpeg_mem_src(jpeg, bytes, size);
    jpeg_read_header(jpeg, TRUE);
    checkPictureSize(jpeg->image_width, jpeg->image_height);
    const bool cmyk = jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK;
    jpeg->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(jpeg);
    const std::size_t width = jpeg->output_width;
    decoding->colours.emplace(width);
    decoding->row.resize(width * 4);
    if (cmyk) decoding->rgba.resize(width * 4);
    while (jpeg->output_scanline < jpeg->output_height) {
        JSAMPROW row = decoding->row.data();
        jpeg_read_scanlines(jpeg, &row, 1);
        if (cmyk) cmykToRgba(row, decoding->rgba.data(), width, jpeg->saw_Adobe_marker);
        decoding->colours->addRow(cmyk ? decoding->rgba.data() : row);
    }
    jpeg_finish_decompress(jpeg);
    return true;
}

// Frees libjpeg's state however the reading ends.
class JpegReader {
public:
    JpegReader() = default;
    ~JpegReader() { jpeg_destroy_decompress(&jpeg_); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
    jpeg_decompress_struct* jpeg() { return &jpeg_; }

private:
    jpeg_decompress_struct jpeg_{};
};

}  // namespace

Palette readJpegPicture(std::string_view bytes) {
    Decoding decoding;
    JpegReader reader;
    reader.jpeg()->err = jpeg_std_error(&decoding.errors);
    reader.jpeg()->client_data = &decoding;
    decoding.errors.error_exit = onError;
    decoding.errors.emit_message = onMessage;
    if (!decode(reader.jpeg(), &decoding, reinterpret_cast<const unsigned char*>(bytes.data()),
                static_cast<unsigned long>(bytes.size()))) {
        raiseFormatError(std::string("a damaged JPEG picture: ") + decoding.message);
    }
    return decoding.colours->palette();
}

}  // namespace krombix
