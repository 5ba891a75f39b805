// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/png_palette.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "palette_fixtures.h"

namespace krombix {
namespace {

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The image data of a PNG, inflated.
std::string imageData(std::string_view png, std::uint32_t& width, std::uint32_t& height) {
    std::string zlib;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            width = bigEndian(png, at + 8);
            height = bigEndian(png, at + 12);
        }
        if (type == "IDAT") zlib += png.substr(at + 8, length);
        at += 12 + length;
    }
    std::string data(static_cast<std::size_t>(width) * height * 5 + 64, '\0');
    uLongf size = data.size();
    const int status = uncompress(reinterpret_cast<Bytef*>(data.data()), &size,
                                  reinterpret_cast<const Bytef*>(zlib.data()), zlib.size());
    EXPECT_EQ(status, Z_OK);
    data.resize(status == Z_OK ? size : 0);
    return data;
}

TEST(PngPalette, IsOneColumnAnEntrySixteenRowsHigh) {
    const Palette palette = testing::variedPalette();
    const std::string png = writePngPalette(palette);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::uint32_t width = 0, height = 0;
    const std::string data = imageData(png, width, height);
    EXPECT_EQ(width, 256u);
    EXPECT_EQ(height, 16u);
    ASSERT_EQ(data.size(), 16 * (1 + 256 * 4u));
    // Sixteen equal rows deflate to a small part of their size.
    EXPECT_LT(png.size(), data.size() / 4);
    for (std::size_t y = 0; y < 16; ++y) {
        const std::size_t row = y * (1 + 256 * 4);
        for (std::size_t x = 0; x < 256; ++x) {
            const std::size_t at = row + 1 + 4 * x;
            const Rgb pixel{static_cast<std::uint8_t>(data[at]),
                            static_cast<std::uint8_t>(data[at + 1]),
                            static_cast<std::uint8_t>(data[at + 2])};
            ASSERT_EQ(pixel, palette.colours[x]) << x << ", " << y;
            ASSERT_EQ(static_cast<unsigned char>(data[at + 3]), 255u);
        }
    }
}

}  // namespace
}  // namespace krombix
