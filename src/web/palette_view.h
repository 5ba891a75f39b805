// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace krombix {

struct PaletteStore;

// The working table as the screen shows it (each component on the 0..63 scale of the palette
// register, held to 0..63, in the screen's 8-bit levels) and the entry under edit.
struct PaletteView {
    std::array<std::uint8_t, 3 * 256> rgb{};
    std::uint8_t current = 0;
};

void viewPalette(const PaletteStore& store, float colourNumber, PaletteView& view);

}  // namespace krombix
