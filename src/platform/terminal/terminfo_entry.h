// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace krombix {

// The folders a terminfo entry is looked for in, first to last: $TERMINFO, ~/.terminfo, the
// folders of $TERMINFO_DIRS (an empty one stands for /usr/share/terminfo), then the system's
// /etc/terminfo, /lib/terminfo and /usr/share/terminfo.
std::vector<std::string> terminfoFolders();

// The compiled entry of a terminal type from the first folder that has it, in the letter
// (x/xterm) or hexadecimal (78/xterm) layout; empty when there is none. A name that could
// lead out of the folder (holding '/', or "." and "..") is not looked up.
std::string readTerminfoEntry(std::string_view name, const std::vector<std::string>& folders);

// Whether a compiled entry, in the legacy or the 32-bit format, has an extended capability
// RGB (flag, number or string) or Tc (flag), which say the terminal takes 24-bit colour.
// Anything that does not parse as an entry has neither.
bool hasDirectColourCapability(std::string_view entry);

}  // namespace krombix
