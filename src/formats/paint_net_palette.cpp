// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/paint_net_palette.h"

#include <algorithm>
#include <span>

#include "formats/hex_colour.h"
#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

namespace {

std::string_view withoutComment(std::string_view line) {
    return trimBlanks(line.substr(0, line.find(';')));
}

std::optional<HexColour> colourOf(std::string_view field) {
    return field.size() == 6 ? parseHexColour(field, AlphaPlace::none)
                             : parseHexColour(field, AlphaPlace::first);
}

}  // namespace

Palette readPaintNetPalette(std::string_view bytes) {
    Palette palette;
    std::size_t colours = 0;
    std::size_t translucent = 0;
    TextLines lines(bytes);
    while (const auto line = lines.next()) {
        const std::string_view field = withoutComment(*line);
        if (field.empty()) continue;
        const auto colour = colourOf(field);
        if (!colour) {
            raiseFormatError(atLine(lines.index()) + quoted(field) + " is not a colour AARRGGBB");
        }
        if (colours < kTableSize) palette.colours[colours] = colour->rgb;
        if (colour->alpha < 255) ++translucent;
        ++colours;
    }
    if (colours == 0) raiseFormatError("the file holds no colour");
    notePaletteSize(palette, colours);
    noteAlphaDropped(palette, translucent);
    return palette;
}

std::string writePaintNetPalette(const Palette& palette) {
    std::string text =
        "; paint.net Palette File\r\n; Colors: " + std::to_string(kPaintNetColours) + "\r\n";
    for (int i = 0; i < kPaintNetColours; ++i) {
        std::string digits = hexDigitsOf(palette.colours[static_cast<std::size_t>(i)]);
        std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
            return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
        });
        text += "FF" + digits + "\r\n";
    }
    return text;
}

std::vector<std::string> paintNetWritingNotes(const Palette& palette) {
    const auto rest = std::span(palette.colours).subspan(kPaintNetColours);
    // Black entries past the 96th come back as they were: the rest of the table is black.
    if (std::all_of(rest.begin(), rest.end(), [](const Rgb& c) { return c == Rgb{}; })) return {};
    return {"entries " + std::to_string(kPaintNetColours) +
            " to 255 are cut: a Paint.NET palette holds " + std::to_string(kPaintNetColours) +
            " colours"};
}

}  // namespace krombix
