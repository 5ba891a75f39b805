// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include "formats/colour_table.h"

namespace krombix {

// The colours reordered along a short path through colour space from the darkest, so that
// neighbours are alike: nearest neighbour first, then shortened by reversing stretches of it
// while any reversal shortens it.
std::vector<Rgb> orderAlongPath(const std::vector<Rgb>& colours);

// Straight-line distance in red, green and blue.
double colourDistance(const Rgb& a, const Rgb& b);

}  // namespace krombix
