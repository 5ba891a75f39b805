// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_table.h"
#include "formats/palette_in_file.h"

namespace krombix {

// Every palette of a flame XML file, in both of its forms: the palette library's
// `<palette number="N" name="..." data="..."/>`, the data 256 entries of eight hexadecimal
// digits (the first two unused), and the flame's own `<palette count="256" format="RGB">` with
// six digits an entry as its text (eight for format="RGBA", the last two dropped). Blanks and
// line ends may stand between the digits. A flame's palette is named after its flame.
std::vector<Palette> readFlamePalettes(std::string_view bytes);
// The same, one palette at a time.
void visitFlamePalettes(std::string_view bytes, const PaletteVisitor& visit);

// A palette library of one palette.
std::string writeFlamePalette(const Palette& palette);

}  // namespace krombix
