// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_table.h"

namespace krombix {

enum class PaletteFormat {
    map,                   // .map
    gimpPalette,           // .gpl
    gimpGradient,          // .ggr
    ultraFractalGradient,  // .ugr
    flame,                 // .xml, .flame, .flam3
    adobeColourTable,      // .act
    jascPalette,           // .pal
    png,                   // .png, written only
};

// Whether `name` ends with `ending` (lower case) after at least one other character, letter case
// aside.
bool hasEnding(std::string_view name, std::string_view ending);

// The format that a file name's ending names, letter case aside.
std::optional<PaletteFormat> formatOfFileName(std::string_view name);
std::string_view fileEnding(PaletteFormat format);  // ".map", ".gpl", ...
bool canRead(PaletteFormat format);

// Every palette of a file, at least one; raises FormatError for input that the format does not
// allow, saying where.
std::vector<Palette> readPalettes(PaletteFormat format, std::string_view bytes);

// The whole file that holds one palette.
std::string writePalette(PaletteFormat format, const Palette& palette);

}  // namespace krombix
