// SPDX-License-Identifier: GPL-2.0-or-later
// Compares a window screenshot (xwd) with the expected 640 x 480 frame (binary PPM), pixel for
// pixel. The frame is taken from the centre of the window, where it stands at the whole scale
// given (1 unless given).
//   frame_compare_tool SHOT.xwd EXPECTED.ppm [SCALE]
// Exit status: 0 equal, 1 different, 2 unreadable input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

std::optional<std::vector<unsigned char>> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The colour of one pixel value under a channel mask, scaled to eight bits.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    std::uint32_t top = mask >> shift;
    return ((value & mask) >> shift) * 255u / top;
}

// True-colour ZPixmap dumps only, which is what xwd gives for a 24-bit screen.
std::optional<Image> readXwd(const std::vector<unsigned char>& data) {
    if (data.size() < 100) return std::nullopt;
    auto field = [&](int index) { return bigEndian32(&data[static_cast<std::size_t>(index * 4)]); };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4),
                        height = field(5);
    const std::uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t red = field(14), green = field(15), blue = field(16), colours = field(19);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return std::nullopt;
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (data.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.rgb.reserve(static_cast<std::size_t>(width) * height);
    const std::size_t bytes = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = &data[start + y * bytesPerLine + x * bytes];
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < bytes; ++b) {
                std::size_t from =
                    byteOrder == 0 ? bytes - 1 - b : b;  // 0: least significant first
                value = value << 8 | p[from];
            }
            image.rgb.push_back(channel(value, red) << 16 | channel(value, green) << 8 |
                                channel(value, blue));
        }
    }
    return image;
}

std::optional<Image> readPpm(const std::vector<unsigned char>& data) {
    std::string text(data.begin(),
                     data.begin() + static_cast<long>(std::min<std::size_t>(data.size(), 64)));
    int width = 0, height = 0, maximum = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &consumed) != 3 ||
        maximum != 255 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const std::size_t start = static_cast<std::size_t>(consumed) + 1;
    if (data.size() < start + static_cast<std::size_t>(width) * height * 3) return std::nullopt;
    Image image{width, height, {}};
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const unsigned char* p = &data[start + i * 3];
        image.rgb.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc == 4 ? std::atoi(argv[3]) : 1;
    if ((argc != 3 && argc != 4) || scale < 1) {
        std::cerr << "usage: frame_compare_tool SHOT.xwd EXPECTED.ppm [SCALE]\n";
        return 2;
    }
    auto shotData = readFile(argv[1]);
    auto expectedData = readFile(argv[2]);
    auto shot = shotData ? readXwd(*shotData) : std::nullopt;
    auto expected = expectedData ? readPpm(*expectedData) : std::nullopt;
    if (!shot || !expected) {
        std::cerr << "cannot read " << (!shot ? argv[1] : argv[2]) << '\n';
        return 2;
    }
    const int width = expected->width * scale, height = expected->height * scale;
    if (shot->width < width || shot->height < height) {
        std::cerr << "window " << shot->width << 'x' << shot->height
                  << " is smaller than the frame\n";
        return 1;
    }
    const int left = (shot->width - width) / 2, top = (shot->height - height) / 2;
    long differences = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t got = shot->at(left + x, top + y),
                                want = expected->at(x / scale, y / scale);
            if (got != want && differences++ < 5) {
                std::fprintf(stderr, "pixel %d,%d: window %06X, expected %06X\n", x, y,
                             static_cast<unsigned>(got), static_cast<unsigned>(want));
            }
        }
    }
    if (differences > 0) {
        std::cerr << differences << " pixels differ\n";
        return 1;
    }
    return 0;
}
