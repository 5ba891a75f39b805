// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// A GIMP gradient: "GIMP Gradient", an optional "Name:" line, the segment count, then one line a
// segment: left, middle and right positions, the left and the right colour as RGBA on 0..1, the
// blend type (linear, curved, sine, sphere increasing, sphere decreasing, step), the colouring
// (RGB, HSV counter-clockwise, HSV clockwise) and optionally the two end points' colour kinds.
// Sampled at 256 evenly spaced positions, 0 to 1; opacity is dropped.
Palette readGimpGradient(std::string_view bytes);

// 255 linear RGB segments, each from one entry's position to the next, which sample back to the
// same table.
std::string writeGimpGradient(const Palette& palette);

}  // namespace krombix
