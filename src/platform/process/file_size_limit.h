// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace krombix {

// A write beyond the file-size limit (ulimit -f) fails with EFBIG, as a full disk does, instead
// of ending the process with SIGXFSZ and leaving the terminal and a half-written file behind.
void letOversizedWritesFail();

}  // namespace krombix
