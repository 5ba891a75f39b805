// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace krombix {

// Reads big-endian numbers one after the other; one past the end raises FormatError saying
// where the file ends and what it ended inside of.
class BigEndianReader {
public:
    explicit BigEndianReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint16_t u16(std::string_view inside);
    std::uint32_t u32(std::string_view inside);
    float f32(std::string_view inside);
    std::string_view take(std::size_t count, std::string_view inside);
    std::string_view takeUnits16(std::uint32_t count, std::string_view inside);  // 2 bytes each

    std::size_t offset() const { return at_; }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void appendU16(std::string& out, std::uint16_t value);
void appendU32(std::string& out, std::uint32_t value);
void appendF32(std::string& out, float value);

}  // namespace krombix
