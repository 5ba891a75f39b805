// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

// The first steps of each of the project's programs, taken before anything else: standard input,
// output and error made to exist, and a write past the file-size limit made to fail with its
// error instead of ending the process with a file half written.
void startProgram();

}  // namespace krombix
