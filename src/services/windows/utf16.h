// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace krombix {

// Windows names files and arguments in UTF-16; the program's texts are UTF-8.
// None for bytes that are not UTF-8, which no Windows name can stand for.
std::optional<std::wstring> utf16FromUtf8(std::string_view text);
// A lone surrogate, which no UTF-8 can hold, becomes U+FFFD.
std::string utf8FromUtf16(std::wstring_view text);

}  // namespace krombix
