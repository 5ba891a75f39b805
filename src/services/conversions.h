// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace krombix {

// Text and number conversions. Texts are code page 437 bytes; positions count from 1.
// Each operation raises its failure with `raiseFailure`.

// Parses the number at the start of a text (decimal, &H hexadecimal, &O or & octal); 0 when
// there is none. Raises 6 (Overflow) and 13 (Type mismatch).
double parseNumber(std::string_view text);

// Rounds to the nearest integer, ties to even. Raises 6 when the result is out of range.
std::int16_t roundToInteger(long double value);
std::int32_t roundToInteger32(long double value);

// Stores a real into a binary32, rounded to nearest, ties to even. Raises 6 beyond its range.
float toBinary32(long double value);

std::string midPart(std::string_view text, int start, int count);  // 5 if count < 0 or start < 1
std::string rightPart(std::string_view text, int count);           // 5 if count < 0
int findFrom(int start, std::string_view text, std::string_view pattern);  // 5 if start < 1
std::string toUpper(std::string_view text);                                // a..z only
char toLower(char c);                                                      // A..Z only
std::string toLower(std::string_view text);                                // A..Z only
std::string formatInteger(std::int16_t value);  // sign position (blank or "-"), then digits

}  // namespace krombix
