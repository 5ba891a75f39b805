// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/hex_colour.h"

#include <array>

namespace krombix {

namespace {

constexpr std::array<signed char, 256> kDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<signed char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<signed char>(c - 'A' + 10);
    return values;
}();

std::optional<std::uint8_t> byteAt(std::string_view digits, std::size_t at) {
    const int high = hexDigitValue(digits[at]), low = hexDigitValue(digits[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<std::uint8_t>(high * 16 + low);
}

}  // namespace

int hexDigitValue(char c) {
    return kDigitValues[static_cast<unsigned char>(c)];
}

std::optional<HexColour> parseHexColour(std::string_view digits, AlphaPlace alpha) {
    if (digits.size() != (alpha == AlphaPlace::none ? 6u : 8u)) return std::nullopt;
    HexColour colour;
    std::size_t at = 0;
    if (alpha == AlphaPlace::first) {
        const auto a = byteAt(digits, 0);
        if (!a) return std::nullopt;
        colour.alpha = *a;
        at = 2;
    }
    const auto red = byteAt(digits, at), green = byteAt(digits, at + 2),
               blue = byteAt(digits, at + 4);
    if (!red || !green || !blue) return std::nullopt;
    colour.rgb = {*red, *green, *blue};
    if (alpha == AlphaPlace::last) {
        const auto a = byteAt(digits, 6);
        if (!a) return std::nullopt;
        colour.alpha = *a;
    }
    return colour;
}

std::string hexDigitsOf(const Rgb& colour) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : {colour.red, colour.green, colour.blue}) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

}  // namespace krombix
