// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// Says so in the notes when a file held fewer colours than a table (the rest stay black) or more
// (cut at 256).
void notePaletteSize(Palette& palette, std::size_t colours);

// "1 swatch", "2 swatches": a count and the word for one or for many.
std::string counted(std::size_t count, std::string_view one, std::string_view many);
// "is" for one, "are" for many.
std::string_view isOrAre(std::size_t count);

// Says so in the notes when some colours were less than opaque: a table keeps no alpha.
void noteAlphaDropped(Palette& palette, std::size_t translucentColours);

// A palette's name as printable text for a file's name field; `fallback` when it has none.
std::string oneLineName(std::string_view name, std::string_view fallback);

}  // namespace krombix
