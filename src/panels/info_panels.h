// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "state/editor.h"

namespace krombix {

inline constexpr int kColourWindowAttribute = 2;

// Where the panels print their values: a row for each component, the packed value and the
// palette's name; the levels and the name in one column, the fractions in another, and the
// colour number on the name's row.
namespace panel {
inline constexpr int kRedRow = 4;
inline constexpr int kGreenRow = 6;
inline constexpr int kBlueRow = 8;
inline constexpr int kPackedRow = 10;
inline constexpr int kNameRow = 12;
inline constexpr int kLevelColumn = 27;
inline constexpr int kFractionColumn = 56;
inline constexpr int kColourNumberColumn = 62;
}  // namespace panel

// The refresh point: reads the current entry, rewrites every value cell, and shows its colour
// in the colour window.
Point refreshPanels(Editor& editor);

// The packed value the palette register is given: the colour as it is when every component
// lies in 0..63 or when it packs to exactly -1 (the register then keeps its colour), else with
// each component clamped to 0..63, which the register always takes.
std::int32_t registerColour(const WorkingColour& colour);

}  // namespace krombix
