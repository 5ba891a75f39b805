// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a palette file of one of the formats, the first byte choosing which
// ('0' MAP, '1' GIMP palette, '2' GIMP gradient, '3' Ultra Fractal gradient, '4' flame XML,
// '5' JASC palette, '6' hex list, '7' Paint.NET, '8' CSS, '9' Photoshop swatches, ':' Adobe
// Swatch Exchange). A reader either gives palettes or says why not; each palette it gives
// survives being written in the same format and read again, as far as the format holds it,
// and its name is printable text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/paint_net_palette.h"
#include "formats/palette_formats.h"
#include "formats/palette_names.h"
#include "fuzz_check.h"

namespace {

using krombix::PaletteFormat;

constexpr std::array<PaletteFormat, 11> kFormats{
    PaletteFormat::map,
    PaletteFormat::gimpPalette,
    PaletteFormat::gimpGradient,
    PaletteFormat::ultraFractalGradient,
    PaletteFormat::flame,
    PaletteFormat::jascPalette,
    PaletteFormat::lospecHex,
    PaletteFormat::paintNetPalette,
    PaletteFormat::cssProperties,
    PaletteFormat::photoshopSwatches,
    PaletteFormat::adobeSwatchExchange,
};

// The entries that a written file of the format holds.
std::size_t entriesHeld(PaletteFormat format) {
    return format == PaletteFormat::paintNetPalette ? krombix::kPaintNetColours
                                                    : krombix::kTableSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const PaletteFormat format =
        kFormats[static_cast<std::uint8_t>(data[0] - '0') % kFormats.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<krombix::Palette> palettes;
    try {
        palettes = krombix::readPalettes(format, bytes);
    } catch (const krombix::FormatError& failure) {
        FUZZ_CHECK(!failure.message.empty());
        return 0;
    }
    FUZZ_CHECK(!palettes.empty());
    for (const krombix::Palette& palette : palettes) {
        // Names reach terminals and other files' name fields.
        FUZZ_CHECK(krombix::printableText(palette.name) == palette.name);
        const auto again = krombix::readPalettes(format, krombix::writePalette(format, palette));
        FUZZ_CHECK(again.size() == 1);
        FUZZ_CHECK(std::equal(palette.colours.begin(),
                              palette.colours.begin() + entriesHeld(format),
                              again[0].colours.begin()));
    }
    return 0;
}
