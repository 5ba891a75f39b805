// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/utf8.h"

#include <cstdint>

namespace krombix {

namespace {

std::uint8_t byteAt(std::string_view bytes, std::size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

bool isContinuationByte(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

std::size_t sequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Overlong forms, surrogates and values past U+10FFFF are refused by the second byte's range.
bool secondByteFits(std::uint8_t lead, std::uint8_t second) {
    if (lead == 0xE0) return second >= 0xA0;
    if (lead == 0xED) return second < 0xA0;
    if (lead == 0xF0) return second >= 0x90;
    if (lead == 0xF4) return second < 0x90;
    return true;
}

}  // namespace

Utf8Character takeUtf8Character(std::string_view bytes) {
    const std::uint8_t lead = byteAt(bytes, 0);
    const std::size_t length = sequenceLength(lead);
    if (length == 0) return {1, std::nullopt};
    const std::size_t available = bytes.size() < length ? bytes.size() : length;
    for (std::size_t index = 1; index < available; ++index) {
        const std::uint8_t byte = byteAt(bytes, index);
        if (!isContinuationByte(byte) || (index == 1 && !secondByteFits(lead, byte))) {
            return {index, std::nullopt};
        }
    }
    if (available < length) return {0, std::nullopt};
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t index = 1; index < length; ++index) {
        codePoint = (codePoint << 6) | (byteAt(bytes, index) & 0x3F);
    }
    return {length, codePoint};
}

}  // namespace krombix
