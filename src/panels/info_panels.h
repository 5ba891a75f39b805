// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "state/editor.h"

namespace krombix {

inline constexpr int kColourWindowAttribute = 2;

// The refresh point: reads the current entry, rewrites every value cell, and shows its colour
// in the colour window.
Point refreshPanels(Editor& editor);

// The packed value the palette register is given: the colour as it is when every component
// lies in 0..63 or when it packs to exactly -1 (the register then keeps its colour), else with
// each component clamped to 0..63, which the register always takes.
std::int32_t registerColour(const WorkingColour& colour);

}  // namespace krombix
