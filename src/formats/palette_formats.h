// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_table.h"
#include "formats/palette_in_file.h"

namespace krombix {

enum class PaletteFormat {
    map,
    gimpPalette,
    gimpGradient,
    ultraFractalGradient,
    flame,
    adobeColourTable,
    jascPalette,
    png,
    lospecHex,
    paintNetPalette,
    cssProperties,
    photoshopSwatches,
    adobeSwatchExchange,
};

// What the library knows of a format, one row each; the converter's usage lists the rows.
struct PaletteFormatRow {
    PaletteFormat format;
    std::array<std::string_view, 3> endings;  // in lower case, the first the usual one
    std::string_view summary;                 // a few words for a list of formats
    // Hands each palette of a file to `visit`; none for a format written only.
    void (*read)(std::string_view bytes, const PaletteVisitor& visit);
    std::string (*write)(const Palette& palette);
    // What writing loses beyond the name, which `holdsName` covers; none when nothing.
    std::vector<std::string> (*writingNotes)(const Palette& palette) = nullptr;
    bool text = false;  // so a UTF-8 byte-order mark before it is skipped
    bool holdsName = false;
};

std::span<const PaletteFormatRow> paletteFormats();

// Whether `name` ends with `ending` (lower case) after at least one other character, letter case
// aside.
bool hasEnding(std::string_view name, std::string_view ending);

// The format that a file name's ending names, letter case aside.
std::optional<PaletteFormat> formatOfFileName(std::string_view name);
// The format that an ending (".gpl", ...) names, letter case aside.
std::optional<PaletteFormat> formatOfEnding(std::string_view ending);
std::string_view fileEnding(PaletteFormat format);  // ".map", ".gpl", ...
bool canRead(PaletteFormat format);
bool holdsName(PaletteFormat format);

// Every palette of a file, at least one; raises FormatError for input that the format does not
// allow, saying where. Names, notes and messages are printable text.
std::vector<Palette> readPalettes(PaletteFormat format, std::string_view bytes);
// The same, one palette at a time, so that what is not wanted of a big file is not kept.
void visitPalettes(PaletteFormat format, std::string_view bytes, const PaletteVisitor& visit);

// The whole file that holds one palette.
std::string writePalette(PaletteFormat format, const Palette& palette);

// What the file that writePalette makes of the palette does not hold of it, one note each: its
// name where the format has none, colours past those it holds, characters it cannot hold.
std::vector<std::string> writingNotes(PaletteFormat format, const Palette& palette);

}  // namespace krombix
