// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "machine/machine.h"

namespace krombix {

// Character 0, or 224 with a scan code, marks an extended key. 224 alone is the character itself.
bool isExtendedKey(const Key& key);

// What a key does during line entry.
enum class EntryKey {
    Type,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    EraseToEnd,
    EraseAll,
    ToggleInsert,
    Enter,
    Break,
    Refuse,  // no role: beep
    Ignore,  // no role: silent
};

EntryKey entryKeyOf(const Key& key);

}  // namespace krombix
