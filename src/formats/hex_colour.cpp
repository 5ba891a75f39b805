// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/hex_colour.h"

namespace krombix {

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::uint8_t> byteAt(std::string_view digits, std::size_t at) {
    const int high = digitValue(digits[at]), low = digitValue(digits[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<std::uint8_t>(high * 16 + low);
}

}  // namespace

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
