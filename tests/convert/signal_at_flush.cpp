// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into krombix-convert by its signal test: the first flush of a file sends the process
// SIGTERM, as a Ctrl+C or a kill at the worst moment would, before the flush goes on.
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>

extern "C" int fsync(int descriptor) {
    static bool sent = false;
    if (!sent) {
        sent = true;
        ::raise(SIGTERM);
    }
    using Fsync = int (*)(int);
    static const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    return next(descriptor);
}
