// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/entry_keys.h"

namespace krombix {

namespace {

constexpr std::uint8_t kExtendedPrefix = 224;

constexpr std::uint8_t ctrl(char letter) {
    return static_cast<std::uint8_t>(letter - 'A' + 1);
}

EntryKey extendedEntryKey(std::uint8_t scanCode) {
    switch (scanCode) {
        case scan::kBreak:
            return EntryKey::Break;
        case scan::kLeft:
            return EntryKey::Left;
        case scan::kRight:
            return EntryKey::Right;
        case scan::kHome:
            return EntryKey::Home;
        case scan::kEnd:
            return EntryKey::End;
        case scan::kInsert:
            return EntryKey::ToggleInsert;
        case scan::kDelete:
            return EntryKey::Delete;
        case scan::kCtrlLeft:
            return EntryKey::WordLeft;
        case scan::kCtrlRight:
            return EntryKey::WordRight;
        case scan::kCtrlEnd:
            return EntryKey::EraseToEnd;
        default:
            return EntryKey::Refuse;
    }
}

EntryKey controlEntryKey(std::uint8_t character) {
    switch (character) {
        case 13:
            return EntryKey::Enter;
        case 27:
            return EntryKey::EraseAll;
        case 8:
            return EntryKey::Backspace;
        case 9:
            return EntryKey::Tab;
        case ctrl('C'):
            return EntryKey::Break;
        case ctrl('K'):
            return EntryKey::Home;
        case ctrl('N'):
            return EntryKey::End;
        case ctrl('B'):
            return EntryKey::WordLeft;
        case ctrl('F'):
            return EntryKey::WordRight;
        case ctrl('E'):
            return EntryKey::EraseToEnd;
        case ctrl('U'):
            return EntryKey::EraseAll;
        case ctrl('R'):
            return EntryKey::ToggleInsert;
        default:
            return EntryKey::Ignore;
    }
}

}  // namespace

bool isExtendedKey(const Key& key) {
    return key.character == 0 || (key.character == kExtendedPrefix && key.scanCode != 0);
}

EntryKey entryKeyOf(const Key& key) {
    if (isExtendedKey(key)) return extendedEntryKey(key.scanCode);
    if (key.character >= 32) return EntryKey::Type;
    return controlEntryKey(key.character);
}

}  // namespace krombix
