// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "machine/machine.h"

namespace krombix {

// The PC key behind one complete terminal sequence, or nothing for a sequence that stands for no
// key the PC keyboard has. `parameters` is what stands between the introducer and the final byte.
std::optional<Key> keyOfControlSequence(std::string_view parameters, char finalByte);  // ESC [
std::optional<Key> keyOfShiftedSequence(std::string_view parameters, char finalByte);  // ESC O
std::optional<Key> keyOfLinuxFunctionKey(char finalByte);                              // ESC [ [
// ESC followed by a printable character: the terminal's form of Alt with that key.
std::optional<Key> keyOfAltCharacter(char character);

}  // namespace krombix
