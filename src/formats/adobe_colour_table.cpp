// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/adobe_colour_table.h"

#include "formats/palette_text.h"

namespace krombix {

namespace {

constexpr std::size_t kColourBytes = 3 * kTableSize;
constexpr std::size_t kWithCountBytes = kColourBytes + 4;
constexpr unsigned kNoTransparentIndex = 0xFFFF;

unsigned bigEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 8 |
           static_cast<unsigned char>(bytes[at + 1]);
}

}  // namespace

Palette readAdobeColourTable(std::string_view bytes) {
    if (bytes.size() != kColourBytes && bytes.size() != kWithCountBytes) {
        raiseFormatError("an Adobe colour table is 768 or 772 bytes long, not " +
                         std::to_string(bytes.size()));
    }
    std::size_t count = kTableSize;
    Palette palette;
    if (bytes.size() == kWithCountBytes) {
        count = bigEndian16(bytes, kColourBytes);
        if (count < 1 || count > kTableSize) {
            raiseFormatError("a count of " + std::to_string(count) + " colours is outside 1..256");
        }
        const unsigned transparent = bigEndian16(bytes, kColourBytes + 2);
        if (transparent != kNoTransparentIndex) {
            palette.notes.push_back("the transparent index " + std::to_string(transparent) +
                                    " is not kept");
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        palette.colours[i] = {static_cast<std::uint8_t>(bytes[3 * i]),
                              static_cast<std::uint8_t>(bytes[3 * i + 1]),
                              static_cast<std::uint8_t>(bytes[3 * i + 2])};
    }
    notePaletteSize(palette, count);
    return palette;
}

std::string writeAdobeColourTable(const Palette& palette) {
    std::string bytes;
    bytes.reserve(kWithCountBytes);
    for (const Rgb& c : palette.colours) {
        bytes += static_cast<char>(c.red);
        bytes += static_cast<char>(c.green);
        bytes += static_cast<char>(c.blue);
    }
    bytes += {'\x01', '\x00', '\xFF', '\xFF'};  // 256 colours, no transparent index
    return bytes;
}

}  // namespace krombix
