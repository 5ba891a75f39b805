// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/big_endian_bytes.h"

#include <cstring>

#include "formats/colour_table.h"

namespace krombix {

std::string_view BigEndianReader::take(std::size_t count, std::string_view inside) {
    if (count > left()) {
        raiseFormatError("byte " + std::to_string(bytes_.size()) + ": the file ends inside " +
                         std::string(inside));
    }
    const std::string_view taken = bytes_.substr(at_, count);
    at_ += count;
    return taken;
}

std::string_view BigEndianReader::takeUnits16(std::uint32_t count, std::string_view inside) {
    // Halving what is left, not doubling the count, which may not fit a 32-bit size.
    if (count > left() / 2) return take(left() + 1, inside);
    return take(std::size_t{count} * 2, inside);
}

std::uint16_t BigEndianReader::u16(std::string_view inside) {
    const std::string_view b = take(2, inside);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) << 8 |
                                      static_cast<unsigned char>(b[1]));
}

std::uint32_t BigEndianReader::u32(std::string_view inside) {
    const std::uint32_t high = u16(inside);
    return high << 16 | u16(inside);
}

float BigEndianReader::f32(std::string_view inside) {
    // memcpy, not bit_cast, which the web build's library lacks.
    const std::uint32_t bits = u32(inside);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void appendU16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value & 0xFF);
}

void appendU32(std::string& out, std::uint32_t value) {
    appendU16(out, static_cast<std::uint16_t>(value >> 16));
    appendU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

void appendF32(std::string& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendU32(out, bits);
}

}  // namespace krombix
