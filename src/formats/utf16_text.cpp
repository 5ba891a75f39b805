// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/utf16_text.h"

#include <cstdint>

namespace krombix {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
    auto byte = [&](char32_t value) { out += static_cast<char>(value); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

void appendUnit(std::string& out, char32_t unit) {
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
}

bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u < 0xDC00;
}

bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u < 0xE000;
}

// The code point that starts at `at`, and how many bytes it takes; U+FFFD and one byte for what
// is no valid UTF-8 (overlong forms and surrogates among it).
char32_t decodeUtf8(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return kReplacement;
    }
    if (at + extra >= text.size()) return kReplacement;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return kReplacement;
        c = c << 6 | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kReplacement;
    length = extra + 1;
    return c;
}

}  // namespace

std::string utf8FromUtf16BigEndian(std::string_view bytes) {
    std::string text;
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) << 8 |
                                     static_cast<unsigned char>(bytes[2 * i + 1]));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (isHighSurrogate(unit) && i + 1 < units && isLowSurrogate(unitAt(i + 1))) {
            appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(text, kReplacement);
        } else {
            appendUtf8(text, unit);
        }
    }
    return text;
}

std::string utf16BigEndianFromUtf8(std::string_view text) {
    std::string units;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        const char32_t c = decodeUtf8(text, at, length);
        at += length;
        if (c < 0x10000) {
            appendUnit(units, c);
        } else {
            appendUnit(units, 0xD800 + ((c - 0x10000) >> 10));
            appendUnit(units, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return units;
}

}  // namespace krombix
