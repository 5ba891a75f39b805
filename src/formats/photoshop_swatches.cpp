// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/photoshop_swatches.h"

#include <cmath>
#include <vector>

#include "formats/big_endian_bytes.h"
#include "formats/colour_spaces.h"
#include "formats/hsv_colour.h"
#include "formats/palette_text.h"
#include "formats/utf16_text.h"

namespace krombix {

namespace {

enum Space : std::uint16_t {
    kRgb = 0,
    kHsb = 1,
    kCmyk = 2,
    kLab = 7,
    kGrey = 8,
    kWideCmyk = 9,
};

constexpr double kFull = 65535;
constexpr double kTenThousand = 10000;

struct Swatches {
    std::vector<Rgb> colours;
    ConvertedColours converted;
    int fromBooks = 0;
    bool named = false;
};

std::string swatchPlace(std::size_t number, std::uint16_t version) {
    return "swatch " + std::to_string(number + 1) + " of the version " + std::to_string(version) +
           " list";
}

std::array<double, 3> rgbOf(std::uint16_t space, const std::uint16_t v[4], Swatches& swatches) {
    ConvertedColours& converted = swatches.converted;
    switch (space) {
        case kRgb:
            return {v[0] / kFull, v[1] / kFull, v[2] / kFull};
        case kHsb:
            ++converted.hsb;
            return rgbFromHsv({v[0] / (kFull + 1), v[1] / kFull, v[2] / kFull});
        case kCmyk:  // 0 is full ink
            ++converted.cmyk;
            return converted.clamp(rgbFromCmyk(1 - v[0] / kFull, 1 - v[1] / kFull, 1 - v[2] / kFull,
                                               1 - v[3] / kFull));
        case kWideCmyk:
            ++converted.cmyk;
            return converted.clamp(rgbFromCmyk(v[0] / kTenThousand, v[1] / kTenThousand,
                                               v[2] / kTenThousand, v[3] / kTenThousand));
        case kLab:
            ++converted.lab;
            return converted.clamp(srgbFromLab(v[0] / 100.0,
                                               static_cast<std::int16_t>(v[1]) / 100.0,
                                               static_cast<std::int16_t>(v[2]) / 100.0));
        case kGrey: {
            ++converted.grey;
            const double white = 1 - std::fmin(v[0] / kTenThousand, 1.0);
            return {white, white, white};
        }
        default:
            ++swatches.fromBooks;
            return {0, 0, 0};
    }
}

Swatches readList(BigEndianReader& in, std::uint16_t version) {
    Swatches swatches;
    const std::uint16_t count = in.u16("the count of swatches");
    for (std::size_t i = 0; i < count; ++i) {
        const std::string place = swatchPlace(i, version);
        const std::uint16_t space = in.u16(place);
        std::uint16_t values[4];
        for (std::uint16_t& value : values) value = in.u16(place);
        if (version == 2) {
            const std::uint32_t units = in.u32(place);  // the name's, its closing 0 among them
            in.takeUnits16(units, place + "'s name");
            swatches.named = swatches.named || units > 1;
        }
        const auto rgb = rgbOf(space, values, swatches);
        swatches.colours.push_back({componentFromFraction(rgb[0]), componentFromFraction(rgb[1]),
                                    componentFromFraction(rgb[2])});
    }
    return swatches;
}

std::uint16_t readVersion(BigEndianReader& in) {
    const std::uint16_t version = in.u16("the version");
    if (version != 1 && version != 2) {
        raiseFormatError("not a Photoshop swatch file: version " + std::to_string(version) +
                         " (1 or 2 are read)");
    }
    return version;
}

void appendList(std::string& out, const Palette& palette, std::uint16_t version) {
    appendU16(out, version);
    appendU16(out, kTableSize);
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const Rgb& c = palette.colours[i];
        appendU16(out, kRgb);
        for (std::uint8_t component : {c.red, c.green, c.blue}) {
            appendU16(out, static_cast<std::uint16_t>(component * 257));
        }
        appendU16(out, 0);
        if (version == 2) {
            const std::string name = utf16BigEndianFromUtf8("Index " + std::to_string(i));
            appendU32(out, static_cast<std::uint32_t>(name.size() / 2 + 1));
            out += name;
            appendU16(out, 0);
        }
    }
}

}  // namespace

Palette readPhotoshopSwatches(std::string_view bytes) {
    BigEndianReader in(bytes);
    std::uint16_t version = readVersion(in);
    Swatches swatches = readList(in, version);
    if (version == 1 && in.left() > 0) {
        const std::size_t at = in.offset();
        if (in.u16("the second list's version") != 2) {
            raiseFormatError("byte " + std::to_string(at) +
                             ": what follows the version 1 list is no version 2 list");
        }
        swatches = readList(in, 2);
    }
    if (in.left() > 0) {
        raiseFormatError("byte " + std::to_string(in.offset()) + ": " + std::to_string(in.left()) +
                         " bytes follow the last swatch");
    }
    if (swatches.colours.empty()) raiseFormatError("the file holds no swatch");
    Palette palette;
    for (std::size_t i = 0; i < swatches.colours.size() && i < kTableSize; ++i) {
        palette.colours[i] = swatches.colours[i];
    }
    notePaletteSize(palette, swatches.colours.size());
    swatches.converted.addNotes(palette.notes,
                                "the grey value taken as the share of black ink, 0 white");
    if (swatches.fromBooks > 0) {
        const auto fromBooks = static_cast<std::size_t>(swatches.fromBooks);
        palette.notes.push_back(counted(fromBooks, "colour-book swatch", "colour-book swatches") +
                                " " + std::string(isOrAre(fromBooks)) +
                                " black: such a swatch holds no colour of its own");
    }
    if (swatches.named) palette.notes.push_back("the swatches' names are not kept");
    return palette;
}

std::string writePhotoshopSwatches(const Palette& palette) {
    std::string bytes;
    appendList(bytes, palette, 1);
    appendList(bytes, palette, 2);
    return bytes;
}

}  // namespace krombix
