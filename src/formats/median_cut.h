// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/colour_table.h"

namespace krombix {

// Pixels of one colour, or of one small cube of colours: where it sits on a grid of the colour
// space (no two alike), how many pixels it stands for, and the sums of their components.
struct ColourCount {
    std::array<std::uint8_t, 3> position{};
    std::uint64_t count = 0;
    std::array<std::uint64_t, 3> sums{};
};

// At most `wanted` colours for the counted pixels, by median cut: the box of the grid whose
// pixels lie furthest from their mean is cut in two across its widest axis, at its median pixel,
// until there are `wanted` boxes or none can be cut; each box gives its pixels' mean. Boxes never
// overlap on the grid, so no two colours are alike.
std::vector<Rgb> medianCut(std::vector<ColourCount> counts, int wanted);

}  // namespace krombix
