// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_table.h"
#include "formats/palette_in_file.h"

namespace krombix {

inline constexpr int kGradientIndices = 400;

// Entry k of a table stands at gradient index round(k x 400 / 256): whole indices, which a
// gradient file can name, as evenly spread as they can be.
int gradientIndexOfEntry(int entry);

// Every gradient of an Ultra Fractal gradient file, each `name { gradient: title="..."
// smooth=yes|no index=I color=C ... }`, its own palette under its title. The colour at an index
// is interpolated between the points round the circle of 400 indices, along a cubic where
// smooth=yes; opacity and rotation are dropped.
std::vector<Palette> readUltraFractalGradients(std::string_view bytes);
// The same, one gradient at a time, each sampled only when asked for.
void visitUltraFractalGradients(std::string_view bytes, const PaletteVisitor& visit);

// One gradient of 256 points, one at each entry's index, which sample back to the same table.
std::string writeUltraFractalGradient(const Palette& palette);
std::vector<std::string> ultraFractalWritingNotes(const Palette& palette);  // a title's quotes

}  // namespace krombix
