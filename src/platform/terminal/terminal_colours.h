// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "machine/screen_image.h"

namespace krombix {

struct TerminalColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const TerminalColour&) const = default;
};

// Terminals that announce 24-bit colour get it; the others get the nearest of the 256 colours.
enum class ColourDepth { Direct, Indexed256 };

// From the value of COLORTERM (null when it is not set).
ColourDepth colourDepthFromColorTerm(const char* colorTerm);

TerminalColour registerColour(Rgb6 levels);
// The text mode's fixed colours for attributes 0..15 (only the low four bits count).
TerminalColour textModeColour(std::uint8_t attribute);

// The colour cube or grey ramp entry (16..255) nearest to a colour; 0..15 are left out because
// terminals let users redefine them.
int nearestIndexedColour(TerminalColour colour);

// SGR parameters that select the colour, e.g. "38;2;85;255;85" or "38;5;83".
std::string foregroundParameters(TerminalColour colour, ColourDepth depth);
std::string backgroundParameters(TerminalColour colour, ColourDepth depth);

// The colour as the terminal gets it at a depth: two colours have the same code exactly when
// their parameters are the same.
using ColourCode = std::uint32_t;
ColourCode colourCode(TerminalColour colour, ColourDepth depth);
enum class ColourLayer { Foreground, Background };
// Appends the parameters of a code, as foregroundParameters or backgroundParameters give them.
void appendColourParameters(std::string& out, ColourLayer layer, ColourCode code);

}  // namespace krombix
