// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

// The one file number the program uses, for one MAP file at a time.
inline constexpr int kPaletteFileNumber = 1;

}  // namespace krombix
