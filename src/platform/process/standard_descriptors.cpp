// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace krombix {

void makeStandardDescriptorsExist() {
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(standard, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number, which is this one, since those below it are open.
        const int nowhere = ::open("/dev/null", O_RDWR);
        if (nowhere >= 0 && nowhere != standard) {
            ::dup2(nowhere, standard);
            ::close(nowhere);
        }
    }
}

}  // namespace krombix
