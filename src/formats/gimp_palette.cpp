// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/gimp_palette.h"

#include <cstdio>

#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

namespace {

constexpr std::string_view kHeader = "GIMP Palette";

// The number of components a colour line gives: 3, or 4 after "Channels: RGBA", a pixel
// editor's extension that puts the alpha after blue.
std::size_t componentsOf(std::string_view channels, std::size_t lineIndex) {
    if (channels == "RGB") return 3;
    if (channels == "RGBA") return 4;
    raiseFormatError(atLine(lineIndex) + "channels '" + std::string(channels) +
                     "' (RGB or RGBA are read)");
}

}  // namespace

Palette readGimpPalette(std::string_view bytes) {
    TextLines lines(bytes);
    const auto header = lines.next();
    if (!header || trimBlanks(*header) != kHeader) {
        raiseFormatError("line 1: not a GIMP palette (it starts with 'GIMP Palette')");
    }
    Palette palette;
    std::size_t colours = 0;
    std::size_t components = 3;
    std::size_t translucent = 0;
    bool named = false;
    while (const auto text = lines.next()) {
        const std::size_t i = lines.index();
        const std::string_view line = trimBlanks(*text);
        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("Name:")) {
            palette.name = std::string(trimBlanks(line.substr(5)));
            continue;
        }
        if (line.starts_with("Columns:")) continue;
        if (line.starts_with("Channels:") && colours == 0) {
            components = componentsOf(trimBlanks(line.substr(9)), i);
            continue;
        }
        const auto fields = splitFields(line);
        if (fields.size() < components) {
            raiseFormatError(atLine(i) + (components == 3
                                              ? "red, green and blue are not all there"
                                              : "red, green, blue and alpha are not all there"));
        }
        if (components == 4 && parseComponent(fields[3], i) < 255) ++translucent;
        const Rgb colour{static_cast<std::uint8_t>(parseComponent(fields[0], i)),
                         static_cast<std::uint8_t>(parseComponent(fields[1], i)),
                         static_cast<std::uint8_t>(parseComponent(fields[2], i))};
        named = named || fields.size() > components;
        if (colours < kTableSize) palette.colours[colours] = colour;
        ++colours;
    }
    if (colours == 0) raiseFormatError("the palette holds no colour");
    notePaletteSize(palette, colours);
    if (named) palette.notes.push_back("the colours' names are not kept");
    noteAlphaDropped(palette, translucent);
    return palette;
}

std::string writeGimpPalette(const Palette& palette) {
    std::string text = std::string(kHeader) + "\nName: " + oneLineName(palette.name, "KROMBIX") +
                       "\nColumns: 16\n#\n";
    char line[40];
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const Rgb& c = palette.colours[i];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", c.red, c.green, c.blue, i);
        text += line;
    }
    return text;
}

}  // namespace krombix
