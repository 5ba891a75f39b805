// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace krombix {

// One character taken from the front of UTF-8 bytes.
struct Utf8Character {
    // Bytes it takes: at least 1, or 0 when the bytes end inside a character that more bytes
    // could still complete.
    std::size_t length = 0;
    // Nothing for bytes that are no UTF-8: a bad lead byte, or the start of a sequence cut short,
    // overlong, a surrogate or beyond U+10FFFF, taken as one.
    std::optional<char32_t> codePoint;
};

// `bytes` must not be empty.
Utf8Character takeUtf8Character(std::string_view bytes);

}  // namespace krombix
