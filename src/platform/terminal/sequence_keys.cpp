// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/sequence_keys.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/pc_keys.h"

namespace krombix {

namespace {

using pc::functionKey;
using pc::ScanCodes;

constexpr ScanCodes kHome = pc::scanCodes(pc::KeyName::Home);
constexpr ScanCodes kUp = pc::scanCodes(pc::KeyName::Up);
constexpr ScanCodes kPageUp = pc::scanCodes(pc::KeyName::PageUp);
constexpr ScanCodes kLeft = pc::scanCodes(pc::KeyName::Left);
constexpr ScanCodes kRight = pc::scanCodes(pc::KeyName::Right);
constexpr ScanCodes kEnd = pc::scanCodes(pc::KeyName::End);
constexpr ScanCodes kDown = pc::scanCodes(pc::KeyName::Down);
constexpr ScanCodes kPageDown = pc::scanCodes(pc::KeyName::PageDown);
constexpr ScanCodes kInsert = pc::scanCodes(pc::KeyName::Insert);
constexpr ScanCodes kDelete = pc::scanCodes(pc::KeyName::Delete);

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4).
constexpr int kShift = 2, kCtrl = 5;

Key withModifier(const ScanCodes& codes, int modifier) {
    const int bits = modifier > 1 ? modifier - 1 : 0;
    if (bits & 4) return extendedKey(codes.ctrl);
    if (bits & 2) return extendedKey(codes.alt);
    if (bits & 1) return extendedKey(codes.shift);
    return extendedKey(codes.plain);
}

// The numbers of "1;5" as 1 and 5; nothing when other characters stand among them.
std::optional<std::vector<int>> parseNumbers(std::string_view parameters) {
    std::vector<int> numbers(1, 0);
    for (char ch : parameters) {
        if (ch == ';') {
            numbers.push_back(0);
        } else if (ch >= '0' && ch <= '9') {
            int& number = numbers.back();
            if (number < 10000) number = number * 10 + (ch - '0');
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// A letter-final sequence carries its modifier second ("1;5D"), or alone in older forms ("5D").
int letterModifier(const std::vector<int>& numbers) {
    if (numbers.size() >= 2) return numbers[1];
    return numbers[0] > 1 ? numbers[0] : 1;
}

std::optional<ScanCodes> letterKey(char finalByte) {
    switch (finalByte) {
        case 'A':
            return kUp;
        case 'B':
            return kDown;
        case 'C':
            return kRight;
        case 'D':
            return kLeft;
        case 'H':
            return kHome;
        case 'F':
            return kEnd;
        case 'P':
            return functionKey(1);
        case 'Q':
            return functionKey(2);
        case 'R':
            return functionKey(3);
        case 'S':
            return functionKey(4);
        default:
            return std::nullopt;
    }
}

std::optional<ScanCodes> numberedKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return kHome;
        case 2:
            return kInsert;
        case 3:
            return kDelete;
        case 4:
        case 8:
            return kEnd;
        case 5:
            return kPageUp;
        case 6:
            return kPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return functionKey(number - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return functionKey(number - 11);
        case 23:
        case 24:
            return functionKey(number - 12);
        default:
            return std::nullopt;
    }
}

// rxvt marks the modifier by the final byte: "~" none, "$" Shift, "^" Ctrl, "@" Ctrl+Shift.
std::optional<int> numberedModifier(char finalByte, const std::vector<int>& numbers) {
    switch (finalByte) {
        case '~':
            return numbers.size() >= 2 ? numbers[1] : 1;
        case '$':
            return kShift;
        case '^':
        case '@':
            return kCtrl;
        default:
            return std::nullopt;
    }
}

std::optional<ScanCodes> rxvtArrow(char lowerFinal) {
    switch (lowerFinal) {
        case 'a':
            return kUp;
        case 'b':
            return kDown;
        case 'c':
            return kRight;
        case 'd':
            return kLeft;
        default:
            return std::nullopt;
    }
}

// The numeric keypad in application mode: ESC O j .. ESC O y, and Enter as ESC O M.
std::optional<Key> keypadKey(char finalByte) {
    constexpr std::string_view kKeypad = "*+,-./0123456789";
    if (finalByte == 'M') return ordinaryKey(13);
    if (finalByte >= 'j' && finalByte <= 'y') {
        return ordinaryKey(
            static_cast<std::uint8_t>(kKeypad[static_cast<std::size_t>(finalByte - 'j')]));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Key> keyOfControlSequence(std::string_view parameters, char finalByte) {
    const auto numbers = parseNumbers(parameters);
    if (!numbers) return std::nullopt;
    if (finalByte == 'Z') return extendedKey(pc::kShiftTab);
    if (const auto arrow = rxvtArrow(finalByte)) return withModifier(*arrow, kShift);
    if (const auto modifier = numberedModifier(finalByte, *numbers)) {
        const auto key = numberedKey((*numbers)[0]);
        if (!key) return std::nullopt;
        return withModifier(*key, *modifier);
    }
    if (const auto key = letterKey(finalByte)) return withModifier(*key, letterModifier(*numbers));
    return std::nullopt;
}

std::optional<Key> keyOfShiftedSequence(std::string_view parameters, char finalByte) {
    const auto numbers = parseNumbers(parameters);
    if (!numbers) return std::nullopt;
    if (const auto arrow = rxvtArrow(finalByte)) return withModifier(*arrow, kCtrl);
    if (const auto key = letterKey(finalByte)) return withModifier(*key, letterModifier(*numbers));
    return keypadKey(finalByte);
}

std::optional<Key> keyOfLinuxFunctionKey(char finalByte) {
    if (finalByte >= 'A' && finalByte <= 'E')
        return extendedKey(functionKey(finalByte - 'A' + 1).plain);
    return std::nullopt;
}

std::optional<Key> keyOfAltCharacter(char character) {
    const auto code = pc::altScanCode(character);
    if (!code) return std::nullopt;
    return extendedKey(*code);
}

}  // namespace krombix
