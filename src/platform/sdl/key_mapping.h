// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace krombix {

// The PC key that a key press gives, or nothing for a press whose character arrives as text
// input instead (letters, digits, signs) or that a PC keyboard does not report on its own.
std::optional<Key> keyForKeyPress(SDL_Keycode key, std::uint16_t modifiers);

// The ordinary keys for typed UTF-8 text. A character that code page 437 lacks, and bytes that
// are no UTF-8, give '?'.
std::vector<Key> keysForText(std::string_view utf8);

}  // namespace krombix
