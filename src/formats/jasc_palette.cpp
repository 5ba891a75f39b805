// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/jasc_palette.h"

#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

Palette readJascPalette(std::string_view bytes) {
    const auto lines = splitLines(bytes);
    if (lines.empty() || trimBlanks(lines[0]) != "JASC-PAL") {
        raiseFormatError("line 1: not a JASC palette (it starts with 'JASC-PAL')");
    }
    if (lines.size() < 2 || trimBlanks(lines[1]) != "0100") {
        raiseFormatError("line 2: the version is not 0100");
    }
    if (lines.size() < 3) raiseFormatError("line 3: the colour count is missing");
    const int count = parseCount(lines[2], 2, kTableSize, "colour");
    if (lines.size() < 3 + static_cast<std::size_t>(count)) {
        raiseFormatError("the file ends after " + std::to_string(lines.size() - 3) + " of " +
                         std::to_string(count) + " colours");
    }
    Palette palette;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const std::size_t at = i + 3;
        const auto fields = splitFields(lines[at]);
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
