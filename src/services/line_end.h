// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace krombix {

// What ends every line of the text files the programs write: DOS's CR LF, which fractal
// programs on every system read.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace krombix
