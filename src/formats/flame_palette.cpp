// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/flame_palette.h"

#include <algorithm>
#include <optional>

#include "formats/hex_colour.h"
#include "formats/palette_text.h"
#include "formats/text_fields.h"
#include "formats/xml_tags.h"

namespace krombix {

namespace {

// What may stand between the digits of a palette's data.
bool isBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The hexadecimal digits of a palette's data, blanks and line ends left out.
std::string digitsOf(std::string_view data, std::size_t line) {
    std::string digits;
    digits.reserve(data.size());
    for (char c : data) {
        if (hexDigitValue(c) < 0) {
            if (isBlankOrLineEnd(c)) continue;
            raiseFormatError(atLine(line) + "'" + std::string(1, c) +
                             "' in a palette's data is no hexadecimal digit");
        }
        digits += c;
    }
    return digits;
}

// `count` colours of `width` digits each: the library's eight start with two unused ones, an
// RGBA entry ends with its alpha.
ColourTable coloursFrom(const std::string& digits, std::size_t count, std::size_t width,
                        std::size_t skipped, std::size_t line) {
    if (digits.size() != count * width) {
        raiseFormatError(atLine(line) + "a palette of " + std::to_string(count) + " colours has " +
                         std::to_string(count * width) + " digits, not " +
                         std::to_string(digits.size()));
    }
    ColourTable colours{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * width + skipped;
        auto byteAt = [&](std::size_t k) {
            return static_cast<std::uint8_t>(hexDigitValue(digits[at + k]) * 16 +
                                             hexDigitValue(digits[at + k + 1]));
        };
        colours[i] = {byteAt(0), byteAt(2), byteAt(4)};
    }
    return colours;
}

// How many of an RGBA palette's entries have an alpha below ff.
std::size_t translucentEntries(const std::string& digits) {
    std::size_t translucent = 0;
    for (std::size_t at = 6; at + 1 < digits.size(); at += 8) {
        if (hexDigitValue(digits[at]) * 16 + hexDigitValue(digits[at + 1]) < 255) ++translucent;
    }
    return translucent;
}

std::string attribute(const XmlTag& tag, const std::string& name) {
    const auto found = tag.attributes.find(name);
    return found == tag.attributes.end() ? std::string() : found->second;
}

Palette libraryPalette(const XmlTag& tag) {
    if (!tag.attributes.contains("data")) {
        raiseFormatError(atLine(tag.line) + "a palette without its data");
    }
    Palette palette;
    palette.name = attribute(tag, "name");
    if (palette.name.empty()) palette.name = "palette " + attribute(tag, "number");
    palette.colours =
        coloursFrom(digitsOf(attribute(tag, "data"), tag.line), kTableSize, 8, 2, tag.line);
    return palette;
}

Palette flamePalette(const XmlTag& tag, std::string_view text, const std::string& flameName,
                     std::size_t number) {
    const std::string format = attribute(tag, "format");
    std::size_t width = 6;
    if (format == "RGBA") {
        width = 8;
    } else if (!format.empty() && format != "RGB") {
        raiseFormatError(atLine(tag.line) + "a palette of format '" + format +
                         "' (RGB or RGBA are read)");
    }
    std::size_t count = kTableSize;
    if (const std::string given = attribute(tag, "count"); !given.empty()) {
        const auto parsed =
            given.size() <= 4 && std::all_of(given.begin(), given.end(),
                                             [](char c) { return c >= '0' && c <= '9'; })
                ? std::optional<std::size_t>(std::stoul(given))
                : std::nullopt;
        if (!parsed || *parsed < 1 || *parsed > kTableSize) {
            raiseFormatError(atLine(tag.line) + "a palette count of '" + given +
                             "' is outside 1..256");
        }
        count = *parsed;
    }
    const std::string digits = digitsOf(text, tag.line);
    Palette palette;
    palette.name = flameName.empty() ? "palette " + std::to_string(number) : flameName;
    palette.colours = coloursFrom(digits, count, width, 0, tag.line);
    notePaletteSize(palette, count);
    if (width == 8) noteAlphaDropped(palette, translucentEntries(digits));
    return palette;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

void visitFlamePalettes(std::string_view bytes, const PaletteVisitor& visit) {
    std::size_t palettes = 0;
    XmlTags tags(bytes);
    std::string flameName;
    while (const auto tag = tags.next()) {
        if (tag->name == "flame" && !tag->closing) {
            flameName = attribute(*tag, "name");
        } else if (tag->name == "flame" && tag->closing) {
            flameName.clear();
        } else if (tag->name == "palette" && !tag->closing) {
            if (tag->attributes.contains("data")) {
                visit(PaletteAsRead(libraryPalette(*tag)));
            } else if (!tag->empty) {
                const std::string_view text = tags.textUntilClosing("palette");
                visit(PaletteAsRead(flamePalette(*tag, text, flameName, palettes + 1)));
            } else {
                raiseFormatError(atLine(tag->line) + "a palette without its colours");
            }
            ++palettes;
        }
    }
    if (palettes == 0) raiseFormatError("the file holds no palette");
}

std::vector<Palette> readFlamePalettes(std::string_view bytes) {
    std::vector<Palette> palettes;
    visitFlamePalettes(
        bytes, [&](const PaletteInFile& palette) { palettes.push_back(palette.palette()); });
    return palettes;
}

std::string writeFlamePalette(const Palette& palette) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "<palettes>\n<palette number=\"0\" name=\"" +
                       escaped(oneLineName(palette.name, "KROMBIX")) + "\" data=\"";
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        if (i > 0 && i % 8 == 0) text += '\n';
        const Rgb& c = palette.colours[i];
        text += "00";
        for (std::uint8_t byte : {c.red, c.green, c.blue}) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0xF];
        }
    }
    text += "\"/>\n</palettes>\n";
    return text;
}

}  // namespace krombix
