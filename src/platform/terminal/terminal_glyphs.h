// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace krombix {

// The UTF-8 a terminal gets for a cell: the code page 437 glyph, never a control byte.
std::string_view cellGlyphUtf8(std::uint8_t code);

// Whether every terminal advances its cursor by exactly one column for the glyph; after the
// others the cursor is placed again, so that a wide rendering cannot shift the row.
bool glyphIsSurelyNarrow(std::uint8_t code);

}  // namespace krombix
