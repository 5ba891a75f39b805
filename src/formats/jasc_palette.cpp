// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/jasc_palette.h"

#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

Palette readJascPalette(std::string_view bytes) {
    TextLines lines(bytes);
    const auto header = lines.next();
    if (!header || trimBlanks(*header) != "JASC-PAL") {
        raiseFormatError("line 1: not a JASC palette (it starts with 'JASC-PAL')");
    }
    const auto version = lines.next();
    if (!version || trimBlanks(*version) != "0100") {
        raiseFormatError("line 2: the version is not 0100");
    }
    const auto countLine = lines.next();
    if (!countLine) raiseFormatError("line 3: the colour count is missing");
    const int count = parseCount(*countLine, 2, kTableSize, "colour");
    Palette palette;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const auto line = lines.next();
        if (!line) {
            raiseFormatError("the file ends after " + std::to_string(i) + " of " +
                             std::to_string(count) + " colours");
        }
        const std::size_t at = lines.index();
        const auto fields = splitFields(*line);
        if (fields.size() != 3) raiseFormatError(atLine(at) + "a colour line is 'R G B'");
        palette.colours[i] = {static_cast<std::uint8_t>(parseComponent(fields[0], at)),
                              static_cast<std::uint8_t>(parseComponent(fields[1], at)),
                              static_cast<std::uint8_t>(parseComponent(fields[2], at))};
    }
    notePaletteSize(palette, static_cast<std::size_t>(count));
    return palette;
}

std::string writeJascPalette(const Palette& palette) {
    std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
    for (const Rgb& c : palette.colours) {
        text += std::to_string(c.red) + ' ' + std::to_string(c.green) + ' ' +
                std::to_string(c.blue) + "\r\n";
    }
    return text;
}

}  // namespace krombix
