// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace krombix {

inline constexpr int kTableSize = 256;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

using ColourTable = std::array<Rgb, kTableSize>;

// One palette of a file, as 256 colours of 8 bits a component. `notes` say what the reading
// changed or dropped (colours filled in or cut, values clamped, parts a format holds that a
// table cannot), so that a converter can tell the user.
struct Palette {
    std::string name;  // empty when the file names none
    ColourTable colours{};
    std::vector<std::string> notes;
};

// Input that a reader cannot take; the message says where and why.
struct FormatError {
    std::string message;
};

[[noreturn]] void raiseFormatError(std::string message);

// A colour component from a real on 0..1, rounded and clamped to 0..255.
std::uint8_t componentFromFraction(double fraction);

}  // namespace krombix
