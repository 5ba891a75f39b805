// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace krombix {

// The keys that load a file of the folder as a user would at the menu bar: Right to pload
// from the item at `menuPosition` (1..9), Enter, the name, Enter. The name's characters are
// typed as the keyboard types them, in code page 437.
std::vector<Key> keysToLoad(int menuPosition, std::string_view utf8Name);

}  // namespace krombix
