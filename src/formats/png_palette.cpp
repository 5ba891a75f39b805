// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/png_palette.h"

#include <cstdint>
#include <vector>

#include "services/png_image.h"

namespace krombix {

std::string writePngPalette(const Palette& palette) {
    std::vector<std::uint32_t> argb;
    argb.reserve(kTableSize * kPngStripHeight);
    for (int y = 0; y < kPngStripHeight; ++y) {
        for (const Rgb& c : palette.colours) {
            argb.push_back(0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 |
                           c.blue);
        }
    }
    const std::vector<unsigned char> png = encodePng(kTableSize, kPngStripHeight, argb);
    return {png.begin(), png.end()};
}

}  // namespace krombix
