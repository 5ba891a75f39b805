// SPDX-License-Identifier: GPL-2.0-or-later
#include "state/palette_store.h"

#include "services/conversions.h"

namespace krombix {

void PaletteTable::copyEntryFrom(const PaletteTable& other, int index) {
    auto i = static_cast<std::size_t>(index);
    red[i] = other.red[i];
    green[i] = other.green[i];
    blue[i] = other.blue[i];
}

float toScale63(std::int16_t stored) {
    // v x 63 / 255 is never a tie for a whole v, so the rounding rule never decides.
    return static_cast<float>(roundToInteger(static_cast<long double>(stored) * 63 / 255));
}

std::int16_t toScale255(float level) {
    return roundToInteger(static_cast<long double>(level) * 255 / 63);
}

int currentIndex(float colourNumber) {
    return roundToInteger(colourNumber);
}

WorkingColour loadWorkingColour(const PaletteStore& store, float colourNumber) {
    WorkingColour colour;
    colour.red = toScale63(store.working.red[static_cast<std::size_t>(currentIndex(colourNumber))]);
    colour.green =
        toScale63(store.working.green[static_cast<std::size_t>(currentIndex(colourNumber))]);
    colour.blue =
        toScale63(store.working.blue[static_cast<std::size_t>(currentIndex(colourNumber))]);
    return colour;
}

void storeWorkingColour(const WorkingColour& colour, PaletteStore& store, float colourNumber) {
    // Each component is converted before the index, so a failing one leaves the earlier written.
    std::int16_t red = toScale255(colour.red);
    store.working.red[static_cast<std::size_t>(currentIndex(colourNumber))] = red;
    std::int16_t green = toScale255(colour.green);
    store.working.green[static_cast<std::size_t>(currentIndex(colourNumber))] = green;
    std::int16_t blue = toScale255(colour.blue);
    store.working.blue[static_cast<std::size_t>(currentIndex(colourNumber))] = blue;
}

double packColour(const WorkingColour& colour) {
    return (static_cast<double>(colour.blue) * 65536 + 256 * static_cast<double>(colour.green)) +
           static_cast<double>(colour.red);
}

float rayTraceFraction(float level) {
    return static_cast<float>(static_cast<long double>(level) / 63);
}

}  // namespace krombix
