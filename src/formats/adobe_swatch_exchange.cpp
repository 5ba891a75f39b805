// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/adobe_swatch_exchange.h"

#include <cmath>
#include <vector>

#include "formats/big_endian_bytes.h"
#include "formats/colour_spaces.h"
#include "formats/palette_text.h"
#include "formats/utf16_text.h"

namespace krombix {

namespace {

constexpr std::string_view kSignature = "ASEF";
constexpr std::uint16_t kGroupStart = 0xC001;
constexpr std::uint16_t kGroupEnd = 0xC002;
constexpr std::uint16_t kSwatch = 0x0001;
constexpr std::uint16_t kSpotKind = 1;
constexpr std::uint16_t kNormalKind = 2;

struct Reading {
    std::vector<Rgb> colours;
    ConvertedColours converted;
    int groups = 0;
    int outsideGroups = 0;
    int spots = 0;
    int otherBlocks = 0;
    bool inGroup = false;
    bool named = false;
    std::string groupName;
};

std::string blockPlace(std::size_t number) {
    return "block " + std::to_string(number + 1);
}

// A block's name: a count of UTF-16 units, the closing 0 among them, then the units.
std::string readName(BigEndianReader& block, const std::string& place) {
    const std::uint16_t units = block.u16(place);
    std::string_view text = block.takeUnits16(units, place + "'s name");
    while (text.size() >= 2 && text[text.size() - 1] == 0 && text[text.size() - 2] == 0) {
        text.remove_suffix(2);
    }
    return utf8FromUtf16BigEndian(text);
}

std::array<double, 3> readColour(BigEndianReader& block, const std::string& place,
                                 ConvertedColours& converted) {
    const std::string_view model = block.take(4, place + "'s colour model");
    auto values = [&](int count) {
        std::array<double, 4> v{};
        for (int i = 0; i < count; ++i) {
            const float value = block.f32(place + "'s colour");
            if (!std::isfinite(value)) raiseFormatError(place + ": a colour value is no number");
            v[static_cast<std::size_t>(i)] = value;
        }
        return v;
    };
    if (model == "RGB ") {
        const auto v = values(3);
        return {v[0], v[1], v[2]};
    }
    if (model == "CMYK") {
        const auto v = values(4);
        ++converted.cmyk;
        return converted.clamp(rgbFromCmyk(v[0], v[1], v[2], v[3]));
    }
    if (model == "LAB ") {
        const auto v = values(3);
        ++converted.lab;
        return converted.clamp(srgbFromLab(v[0] * 100, v[1], v[2]));
    }
    if (model == "Gray" || model == "GRAY") {
        const auto v = values(1);
        ++converted.grey;
        return {v[0], v[0], v[0]};
    }
    raiseFormatError(place + ": the colour model '" + std::string(model) +
                     "' (RGB, CMYK, LAB or Gray are read)");
}

void readBlock(BigEndianReader& block, std::uint16_t type, const std::string& place,
               Reading& reading) {
    switch (type) {
        case kGroupStart:
            ++reading.groups;
            reading.inGroup = true;
            reading.groupName = readName(block, place);
            return;
        case kGroupEnd:
            reading.inGroup = false;
            return;
        case kSwatch: {
            reading.named = !readName(block, place).empty() || reading.named;
            const auto rgb = readColour(block, place, reading.converted);
            if (block.u16(place + "'s kind") == kSpotKind) ++reading.spots;
            if (!reading.inGroup) ++reading.outsideGroups;
            reading.colours.push_back({componentFromFraction(rgb[0]), componentFromFraction(rgb[1]),
                                       componentFromFraction(rgb[2])});
            return;
        }
        default:
            ++reading.otherBlocks;
    }
}

void appendBlock(std::string& out, std::uint16_t type, const std::string& body) {
    appendU16(out, type);
    appendU32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
}

std::string nameField(std::string_view name) {
    constexpr std::size_t kMostUnits = 0xFFFE;  // the count, the closing 0 among them, is 16 bits
    std::string field;
    std::string units = utf16BigEndianFromUtf8(name);
    if (units.size() > 2 * kMostUnits) units.resize(2 * kMostUnits);
    appendU16(field, static_cast<std::uint16_t>(units.size() / 2 + 1));
    field += units;
    appendU16(field, 0);
    return field;
}

}  // namespace

Palette readAdobeSwatchExchange(std::string_view bytes) {
    BigEndianReader in(bytes);
    if (bytes.substr(0, kSignature.size()) != kSignature) {
        raiseFormatError("not an Adobe Swatch Exchange file (it starts with 'ASEF')");
    }
    in.take(kSignature.size(), "the signature");
    const std::uint16_t major = in.u16("the version");
    const std::uint16_t minor = in.u16("the version");
    if (major != 1) {
        raiseFormatError("version " + std::to_string(major) + "." + std::to_string(minor) +
                         " (1.0 is read)");
    }
    const std::uint32_t blocks = in.u32("the count of blocks");
    Reading reading;
    for (std::uint32_t i = 0; i < blocks; ++i) {
        const std::string place = blockPlace(i);
        if (in.left() == 0) {
            raiseFormatError("the file ends after " + std::to_string(i) + " of " +
                             std::to_string(blocks) + " blocks");
        }
        const std::uint16_t type = in.u16(place);
        const std::uint32_t length = in.u32(place);
        BigEndianReader block(in.take(length, place));
        readBlock(block, type, place, reading);
    }
    if (in.left() > 0) {
        raiseFormatError("byte " + std::to_string(in.offset()) + ": " + std::to_string(in.left()) +
                         " bytes follow the last of " + std::to_string(blocks) + " blocks");
    }
    if (reading.colours.empty()) raiseFormatError("the file holds no swatch");
    Palette palette;
    for (std::size_t i = 0; i < reading.colours.size() && i < kTableSize; ++i) {
        palette.colours[i] = reading.colours[i];
    }
    if (reading.groups == 1 && reading.outsideGroups == 0) {
        palette.name = reading.groupName;
    } else if (reading.groups > 0) {
        std::string what = counted(static_cast<std::size_t>(reading.groups), "group", "groups");
        if (reading.outsideGroups > 0) {
            what += " and " +
                    counted(static_cast<std::size_t>(reading.outsideGroups), "swatch", "swatches") +
                    " outside";
        }
        palette.notes.push_back(what + " are flattened into one list");
    }
    notePaletteSize(palette, reading.colours.size());
    reading.converted.addNotes(palette.notes, "red, green and blue each the grey value");
    if (reading.spots > 0) {
        const auto spots = static_cast<std::size_t>(reading.spots);
        palette.notes.push_back(
            counted(spots, "spot colour", "spot colours") + " " + std::string(isOrAre(spots)) +
            (spots == 1 ? " kept as a plain colour" : " kept as plain colours"));
    }
    if (reading.otherBlocks > 0) {
        const auto others = static_cast<std::size_t>(reading.otherBlocks);
        palette.notes.push_back(counted(others, "block", "blocks") + " of other kinds " +
                                std::string(isOrAre(others)) + " left out");
    }
    if (reading.named) palette.notes.push_back("the swatches' names are not kept");
    return palette;
}

std::string writeAdobeSwatchExchange(const Palette& palette) {
    std::string bytes(kSignature);
    appendU16(bytes, 1);
    appendU16(bytes, 0);
    appendU32(bytes, kTableSize + 2);
    appendBlock(bytes, kGroupStart, nameField(oneLineName(palette.name, "KROMBIX")));
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const Rgb& c = palette.colours[i];
        std::string body = nameField("Index " + std::to_string(i)) + "RGB ";
        for (std::uint8_t component : {c.red, c.green, c.blue}) {
            appendF32(body, static_cast<float>(component / 255.0));
        }
        appendU16(body, kNormalKind);
        appendBlock(bytes, kSwatch, body);
    }
    appendBlock(bytes, kGroupEnd, {});
    return bytes;
}

}  // namespace krombix
