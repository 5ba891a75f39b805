// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/hex_list.h"

#include "formats/hex_colour.h"
#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

Palette readLospecHex(std::string_view bytes) {
    Palette palette;
    std::size_t colours = 0;
    TextLines lines(bytes);
    while (const auto text = lines.next()) {
        const std::string_view line = trimBlanks(*text);
        if (line.empty()) continue;
        const auto colour =
            parseHexColour(line.starts_with('#') ? line.substr(1) : line, AlphaPlace::none);
        if (!colour) {
            raiseFormatError(atLine(lines.index()) + quoted(line) + " is not a colour RRGGBB");
        }
        if (colours < kTableSize) palette.colours[colours] = colour->rgb;
        ++colours;
    }
    if (colours == 0) raiseFormatError("the file holds no colour");
    notePaletteSize(palette, colours);
    return palette;
}

std::string writeLospecHex(const Palette& palette) {
    std::string text;
    text.reserve(palette.colours.size() * 7);
    for (const Rgb& colour : palette.colours) text += hexDigitsOf(colour) + '\n';
    return text;
}

}  // namespace krombix
