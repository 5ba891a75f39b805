// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_table.h"

namespace krombix {

// The colours a Paint.NET palette holds.
inline constexpr int kPaintNetColours = 96;

// A Paint.NET palette: one AARRGGBB a line (RRGGBB taken as opaque), ';' starting a comment to
// the line's end. The alpha is dropped (noted where below FF); up to 256 colours are read, the
// rest of the table black.
Palette readPaintNetPalette(std::string_view bytes);

// The first 96 entries, opaque, with CR LF line ends as Paint.NET writes them.
std::string writePaintNetPalette(const Palette& palette);
std::vector<std::string> paintNetWritingNotes(const Palette& palette);  // entries cut

}  // namespace krombix
