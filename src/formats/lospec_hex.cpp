// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/lospec_hex.h"

#include "formats/hex_colour.h"
#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

Palette readLospecHex(std::string_view bytes) {
    const auto lines = splitLines(bytes);
    Palette palette;
    std::size_t colours = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = trimBlanks(lines[i]);
        if (line.empty()) continue;
        if (line.front() == '#') line.remove_prefix(1);
        const auto colour = parseHexColour(line, AlphaPlace::none);
        if (!colour) {
            raiseFormatError(atLine(i) + quoted(trimBlanks(lines[i])) + " is not a colour RRGGBB");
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
