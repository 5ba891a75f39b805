// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace krombix {

// The characters after which a path's last name begins: on Windows a backslash and a drive's
// colon as well as a slash.
#ifdef _WIN32
inline constexpr std::string_view kFolderSeparators = "/\\:";
#else
inline constexpr std::string_view kFolderSeparators = "/";
#endif

}  // namespace krombix
