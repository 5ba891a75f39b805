// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_table.h"

namespace krombix {

// A style sheet's custom properties whose values are colours, `--palette-12: #a0b1c2;`, in the
// order they stand, wherever they stand; a comment before the first rule names the palette.
// Values #rgb, #rgba, #rrggbb and #rrggbbaa are read (the alpha dropped); custom properties of
// other values are left out, noted.
Palette readCssProperties(std::string_view bytes);

// `:root { --palette-0: #rrggbb; ... }` under a comment that names the palette.
std::string writeCssProperties(const Palette& palette);
std::vector<std::string> cssWritingNotes(const Palette& palette);  // a name the comment can't hold

}  // namespace krombix
