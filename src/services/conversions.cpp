// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/conversions.h"

#include <cmath>

#include "services/failure.h"

namespace krombix {

namespace {

// The nearest integer, a value exactly halfway going to the even one: the processor's own
// rounding, since the program never leaves the default rounding mode.
long double roundHalfToEven(long double value) {
    return std::rintl(value);
}

long double roundedWithin(long double value, long double lowest, long double highest) {
    // NaN fails both comparisons, so it overflows like an infinity.
    const long double rounded = roundHalfToEven(value);
    if (!(rounded >= lowest && rounded <= highest)) raiseFailure(error::kOverflow);
    return rounded;
}

// From 2^128 - 2^103 on, rounding to nearest gives infinity.
constexpr long double kBinary32Overflow = 0x1.ffffffp127L;

}  // namespace

std::int16_t roundToInteger(long double value) {
    return static_cast<std::int16_t>(roundedWithin(value, -32768.0L, 32767.0L));
}

std::int32_t roundToInteger32(long double value) {
    return static_cast<std::int32_t>(roundedWithin(value, -2147483648.0L, 2147483647.0L));
}

float toBinary32(long double value) {
    if (!(std::fabs(value) < kBinary32Overflow)) raiseFailure(error::kOverflow);
    return static_cast<float>(value);
}

std::string midPart(std::string_view text, int start, int count) {
    if (count < 0) raiseFailure(error::kIllegalFunctionCall);
    if (start < 1) raiseFailure(error::kIllegalFunctionCall);
    const auto first = static_cast<std::size_t>(start - 1);
    if (first >= text.size() || count == 0) return {};
    return std::string(text.substr(first, static_cast<std::size_t>(count)));
}

std::string rightPart(std::string_view text, int count) {
    if (count < 0) raiseFailure(error::kIllegalFunctionCall);
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted >= text.size()) return std::string(text);
    return std::string(text.substr(text.size() - wanted));
}

int findFrom(int start, std::string_view text, std::string_view pattern) {
    if (start < 1) raiseFailure(error::kIllegalFunctionCall);
    const auto first = static_cast<std::size_t>(start - 1);
    if (text.empty()) return 0;
    if (pattern.empty()) return first < text.size() ? start : 0;
    if (pattern.size() > text.size() || first > text.size() - pattern.size()) return 0;
    const std::size_t found = text.find(pattern, first);
    return found == std::string_view::npos ? 0 : static_cast<int>(found + 1);
}

std::string toUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string toLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = toLower(c);
    return lower;
}

std::string formatInteger(std::int16_t value) {
    const int wide = value;
    std::string text(1, wide < 0 ? '-' : ' ');
    text += std::to_string(wide < 0 ? -wide : wide);
    return text;
}

}  // namespace krombix
