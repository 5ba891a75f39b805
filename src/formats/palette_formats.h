// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_table.h"
#include "formats/palette_in_file.h"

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
// allow, saying where. Names, notes and messages are printable text.
std::vector<Palette> readPalettes(PaletteFormat format, std::string_view bytes);
// The same, one palette at a time, so that what is not wanted of a big file is not kept.
void visitPalettes(PaletteFormat format, std::string_view bytes, const PaletteVisitor& visit);

// The whole file that holds one palette.
std::string writePalette(PaletteFormat format, const Palette& palette);

}  // namespace krombix
