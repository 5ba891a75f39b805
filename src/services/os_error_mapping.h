// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

enum class FileAccess { reading, writing };

// The failure number for a system error met while opening or creating a file.
int openingFailure(int systemError, FileAccess access);
// The failure number for a system error met while reading, writing or committing a file.
int transferFailure(int systemError);

}  // namespace krombix
