#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace krombix {

// The PC key that a key press gives, or nothing for a press whose character arrives as text
// input instead (letters, digits, signs) or that a PC keyboard does not report on its own.
std::optional<Key> keyForKeyPress(SDL_Keycode key, std::uint16_t modifiers);

// The ordinary keys for typed UTF-8 text. Characters that code page 437 lacks are dropped.
std::vector<Key> keysForText(std::string_view utf8);

}  // namespace krombix
