// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace krombix::testing {

// A PNG of 8-bit RGBA pixels, written by libpng as `format`: PNG_FORMAT_RGBA, PNG_FORMAT_RGB
// (alpha left out) or PNG_FORMAT_RGB_COLORMAP (a colour table of at most 256 entries, alpha
// left out), so that the reader meets the forms that other programs write.
inline std::string pngFile(const std::vector<std::uint8_t>& rgba, int width, int height,
                           png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    std::vector<std::uint8_t> pixels, table;
    if (format == PNG_FORMAT_RGBA) {
        pixels = rgba;
    } else {
        for (std::size_t at = 0; at < rgba.size(); at += 4) {
            if (format == PNG_FORMAT_RGB) {
                pixels.insert(pixels.end(), rgba.begin() + at, rgba.begin() + at + 3);
                continue;
            }
            std::size_t index = 0;
            while (index * 3 < table.size() &&
                   !std::equal(rgba.begin() + at, rgba.begin() + at + 3, table.begin() + index * 3))
                ++index;
            if (index * 3 == table.size())
                table.insert(table.end(), rgba.begin() + at, rgba.begin() + at + 3);
            pixels.push_back(static_cast<std::uint8_t>(index));
        }
        image.colormap_entries = static_cast<png_uint_32>(table.size() / 3);
    }
    png_alloc_size_t size = 0;
    const void* colourMap = table.empty() ? nullptr : table.data();
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colourMap))
        throw std::runtime_error(image.message);
    std::string file(size, '\0');
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, colourMap))
        throw std::runtime_error(image.message);
    file.resize(size);
    return file;
}

// A JPEG of 8-bit RGBA pixels (alpha left out) at `quality`, in colour or, with `grey`, in
// greys.
inline std::string jpegFile(const std::vector<std::uint8_t>& rgba, int width, int height,
                            int quality, bool grey = false) {
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &out, &size);
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = grey ? 1 : 4;
    jpeg.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_RGBA;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* pixels = &rgba[static_cast<std::size_t>(y) * width * 4];
        if (grey) {
            for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = pixels[x * 4];
        } else {
            row.assign(pixels, pixels + static_cast<std::size_t>(width) * 4);
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&jpeg, &line, 1);
    }
    jpeg_finish_compress(&jpeg);
    std::string file(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&jpeg);
    std::free(out);
    return file;
}

}  // namespace krombix::testing
