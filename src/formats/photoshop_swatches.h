// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// Photoshop's colour swatches: a version 1 list of colours, 16 bits a component, and optionally
// after it a version 2 list of the same with their names (a file may hold the second alone; it
// is read where there). RGB and HSB are read as they are; CMYK, Lab, grey and wide CMYK are made
// RGB (noted how); colour-book swatches, which hold no colour, are black (noted). The swatches'
// names are dropped; fewer than 256 leave the rest black, more are cut at 256.
Palette readPhotoshopSwatches(std::string_view bytes);

// Both lists, RGB, the swatches named "Index N" in the second.
std::string writePhotoshopSwatches(const Palette& palette);

}  // namespace krombix
