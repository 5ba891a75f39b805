// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/colour_table.h"

namespace krombix {

// A colour written in hexadecimal digits, either letter case: RRGGBB, or AARRGGBB with the
// alpha first, or RRGGBBAA with it last, as the format has it.
enum class AlphaPlace { none, first, last };

struct HexColour {
    Rgb rgb;
    std::uint8_t alpha = 255;
};

// The colour that the digits spell, or none when they are not all hexadecimal or not as many
// as the form has (6, or 8 with an alpha).
std::optional<HexColour> parseHexColour(std::string_view digits, AlphaPlace alpha);

std::string hexDigitsOf(const Rgb& colour);  // "rrggbb", in lower case

// A byte's value as a hexadecimal digit, either letter case; -1 for any other byte. Taken from
// a table, since flame data runs to megabytes.
int hexDigitValue(char c);

}  // namespace krombix
