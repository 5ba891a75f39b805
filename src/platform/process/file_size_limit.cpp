// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process/file_size_limit.h"

#include <csignal>

namespace krombix {

void letOversizedWritesFail() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace krombix
