// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/editor.h"

namespace krombix {

inline constexpr int kFrameRows = 19;
inline constexpr int kFrameWidth = 76;
// The words the frame shows on the message row until the editor first writes there.
inline constexpr std::string_view kFrameMessage = "HIT 0 TO ZERO OUT A PALETTE";

// The 19 rows of the frame in code page 437, each 76 characters.
const std::array<std::string, kFrameRows>& frameRows();

// Prints the frame once, from the cursor at row 1, column 1, in the text colour in effect.
void drawFrame(Editor& editor);

}  // namespace krombix
