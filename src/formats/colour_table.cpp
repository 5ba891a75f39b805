// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/colour_table.h"

#include <cmath>

namespace krombix {

void raiseFormatError(std::string message) {
    throw FormatError{std::move(message)};
}

std::uint8_t componentFromFraction(double fraction) {
    if (!(fraction > 0)) return 0;  // NaN too
    if (fraction >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(fraction * 255));
}

}  // namespace krombix
