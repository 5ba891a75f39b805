// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_text.h"

#include "formats/palette_names.h"

namespace krombix {

void notePaletteSize(Palette& palette, std::size_t colours) {
    if (colours < kTableSize) {
        palette.notes.push_back(std::to_string(colours) + " colours: entries " +
                                std::to_string(colours) + " to 255 are black");
    } else if (colours > kTableSize) {
        palette.notes.push_back(std::to_string(colours) +
                                " colours: those after the first 256 are cut");
    }
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

std::string_view isOrAre(std::size_t count) {
    return count == 1 ? "is" : "are";
}

void noteAlphaDropped(Palette& palette, std::size_t translucentColours) {
    if (translucentColours == 0) return;
    palette.notes.push_back(counted(translucentColours, "colour", "colours") + " " +
                            std::string(isOrAre(translucentColours)) +
                            " less than opaque: the alpha is not kept");
}

std::string oneLineName(std::string_view name, std::string_view fallback) {
    std::string line = printableText(name);
    return line.empty() ? std::string(fallback) : line;
}

}  // namespace krombix
