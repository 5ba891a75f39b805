// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace krombix {

// The number text of a value: the sign position (blank or "-") and its digits. The kind of the
// value, not the value, decides the rule: plain digits for 16-bit integers, up to 7 significant
// digits for binary32 (exponent letter "E"), 16 for binary64 ("D").
std::string numberText(std::int16_t value);
std::string numberText(float value);
std::string numberText(double value);

}  // namespace krombix
