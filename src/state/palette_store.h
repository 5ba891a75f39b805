// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace krombix {

inline constexpr int kPaletteSize = 256;

// One table of the palette: red, green and blue on the 0..255 scale, signed 16-bit, unclamped.
struct PaletteTable {
    std::array<std::int16_t, kPaletteSize> red{};
    std::array<std::int16_t, kPaletteSize> green{};
    std::array<std::int16_t, kPaletteSize> blue{};

    void copyEntryFrom(const PaletteTable& other, int index);
};

// The working table, which the screen shows and editing changes, and the copy of the palette as
// last loaded, which only a load fills and only reset reads.
struct PaletteStore {
    PaletteTable working;
    PaletteTable loaded;
};

// The current entry on the 0..63 scale of the palette register, whole numbers held as binary32.
struct WorkingColour {
    float red = 0;
    float green = 0;
    float blue = 0;
};

float toScale63(std::int16_t stored);
std::int16_t toScale255(float level);  // raises Overflow only for levels from -8096 down

// The colour number as an index into the tables.
int currentIndex(float colourNumber);

WorkingColour loadWorkingColour(const PaletteStore& store, float colourNumber);
void storeWorkingColour(const WorkingColour& colour, PaletteStore& store, float colourNumber);

// blue x 65536 + green x 256 + red, unmasked: components outside 0..63 spill over.
double packColour(const WorkingColour& colour);
float rayTraceFraction(float level);

}  // namespace krombix
