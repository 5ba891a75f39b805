// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a palette file of one of the text formats, the first byte choosing which
// ('0' MAP, '1' GIMP palette, '2' GIMP gradient, '3' Ultra Fractal gradient, '4' flame XML,
// '5' JASC palette). A reader either gives palettes or says why not; each palette it gives
// survives being written in the same format and read again, and its name is printable text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/palette_formats.h"
#include "formats/palette_names.h"
#include "fuzz_check.h"

namespace {

constexpr std::array<krombix::PaletteFormat, 6> kTextFormats{
    krombix::PaletteFormat::map,          krombix::PaletteFormat::gimpPalette,
    krombix::PaletteFormat::gimpGradient, krombix::PaletteFormat::ultraFractalGradient,
    krombix::PaletteFormat::flame,        krombix::PaletteFormat::jascPalette,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const krombix::PaletteFormat format = kTextFormats[data[0] % kTextFormats.size()];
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
        FUZZ_CHECK(again[0].colours == palette.colours);
    }
    return 0;
}
