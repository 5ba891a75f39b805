// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace krombix::pc {

// The scan codes a PC keyboard's BIOS reports for a key alone, with Shift, with Ctrl and with
// Alt. Every back-end maps its own key events onto this one table.
struct ScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

// The cursor and editing keys, in the order of their scan codes.
enum class KeyName : std::uint8_t {
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
};

inline constexpr std::array<ScanCodes, 10> kEditingKeys = {{
    {71, 71, 119, 151},  // Home
    {72, 72, 141, 152},  // Up
    {73, 73, 132, 153},  // PageUp
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {79, 79, 117, 159},  // End
    {80, 80, 145, 160},  // Down
    {81, 81, 118, 161},  // PageDown
    {82, 82, 146, 162},  // Insert
    {83, 83, 147, 163},  // Delete
}};

// F1..F10 count on from 59; F11 and F12 were added later at 133. Shift, Ctrl and Alt move each
// group to a range of its own.
constexpr ScanCodes functionKey(int number) {
    if (number <= 10) {
        const auto offset = static_cast<std::uint8_t>(number - 1);
        return {static_cast<std::uint8_t>(59 + offset), static_cast<std::uint8_t>(84 + offset),
                static_cast<std::uint8_t>(94 + offset), static_cast<std::uint8_t>(104 + offset)};
    }
    const auto offset = static_cast<std::uint8_t>(number - 11);
    return {static_cast<std::uint8_t>(133 + offset), static_cast<std::uint8_t>(135 + offset),
            static_cast<std::uint8_t>(137 + offset), static_cast<std::uint8_t>(139 + offset)};
}

constexpr ScanCodes scanCodes(KeyName key) {
    return kEditingKeys.at(static_cast<std::size_t>(key));
}

// Shift+Tab, the one ordinary key with an extended code of its own.
inline constexpr std::uint8_t kShiftTab = 15;

// Ctrl with a letter (either case) or one of the signs beside them gives the ASCII control
// character.
constexpr std::optional<std::uint8_t> controlCharacter(char sign) {
    if (sign >= 'A' && sign <= 'Z') sign = static_cast<char>(sign - 'A' + 'a');
    if (sign >= 'a' && sign <= 'z') return static_cast<std::uint8_t>(sign - 'a' + 1);
    if (sign == '[') return 27;
    if (sign == '\\') return 28;
    if (sign == ']') return 29;
    return std::nullopt;
}

// Alt with a letter (either case) or a sign of the digit row gives the scan code of its place.
constexpr std::optional<std::uint8_t> altScanCode(char sign) {
    constexpr std::array<std::string_view, 3> kLetterRows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr std::array<std::uint8_t, 3> kRowStarts = {16, 30, 44};
    constexpr std::string_view kDigitRow = "1234567890-=";
    const auto digitAt = kDigitRow.find(sign);
    if (digitAt != std::string_view::npos) return static_cast<std::uint8_t>(120 + digitAt);
    if (sign >= 'A' && sign <= 'Z') sign = static_cast<char>(sign - 'A' + 'a');
    for (std::size_t row = 0; row < kLetterRows.size(); ++row) {
        const auto at = kLetterRows[row].find(sign);
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(kRowStarts[row] + at);
    }
    return std::nullopt;
}

}  // namespace krombix::pc
