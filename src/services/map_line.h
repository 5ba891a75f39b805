// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace krombix {

// One line of a MAP file: red, green and blue in decimal, one blank between them.
std::string formatMapLine(std::int16_t red, std::int16_t green, std::int16_t blue);
// The longest line there is: "-32768 -32768 -32768".
inline constexpr std::size_t kLongestMapLine = 20;
// The same line written at `out`, which has room for `kLongestMapLine` characters; gives its end.
char* writeMapLine(char* out, std::int16_t red, std::int16_t green, std::int16_t blue);

// Takes a line apart: red, green and blue are its first three fields (runs of characters other
// than blank and tab); what follows is a comment. Each component is stored as soon as it is
// converted, so a failure leaves the earlier ones given. A line with fewer than three fields
// gives red and then raises Illegal function call.
void parseMapLine(std::string_view line, std::int16_t& red, std::int16_t& green,
                  std::int16_t& blue);

}  // namespace krombix
