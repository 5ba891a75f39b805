// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/machine.h"

namespace krombix {

// The modifier keys held during a browser key press, as bits.
namespace modifier {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kMeta = 8;
}  // namespace modifier

// The PC key for a browser `keydown` from its `key` and `code` texts, or nothing for a press
// that the editor leaves to the browser. The keys are the window's: cursor and editing keys,
// F1 to F12, Enter, Esc, Backspace, Tab, Ctrl with a letter, and printable characters in code
// page 437 (`?` for one that it lacks); Alt is the browser's but with a function key, and so
// are Shift+Tab and the Cmd or Windows key.
std::optional<Key> keyForBrowserKey(std::string_view key, std::string_view code,
                                    unsigned modifiers);

}  // namespace krombix
