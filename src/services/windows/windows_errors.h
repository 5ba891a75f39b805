// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace krombix {

// The errno value that stands for a Windows error (a GetLastError code), so that the failure
// numbers follow from it by the same rules as on Linux.
int systemErrorOfWindowsError(unsigned long windowsError);

// The system's own message for a Windows error, in UTF-8, without its line end.
std::string windowsErrorMessage(unsigned long windowsError);

}  // namespace krombix
