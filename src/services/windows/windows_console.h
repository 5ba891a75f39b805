// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace krombix {

enum class StandardStream { output, error };

// UTF-8 text to standard output or error: a console is given it as UTF-16, whatever its code
// page, so that every name shows as it is; a file or a pipe gets the bytes as they are.
// False when it could not all be written.
bool writeStandard(StandardStream stream, std::string_view text);

}  // namespace krombix
