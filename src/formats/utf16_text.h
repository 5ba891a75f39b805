// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace krombix {

// UTF-16 big-endian code units, two bytes each, as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromUtf16BigEndian(std::string_view bytes);

// UTF-8 as UTF-16 big-endian code units; a byte that begins no valid sequence becomes U+FFFD.
std::string utf16BigEndianFromUtf8(std::string_view text);

}  // namespace krombix
