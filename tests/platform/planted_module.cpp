// SPDX-License-Identifier: GPL-2.0-or-later
// A module that only says it was loaded, for the tests of where modules are taken from: its
// constructor appends a line to the file named by KROMBIX_PLANTED_MARK.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void sayLoaded() {
    const char* mark = std::getenv("KROMBIX_PLANTED_MARK");
    if (mark == nullptr) return;
    const int descriptor = ::open(mark, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(descriptor, "loaded\n", 7);
    ::close(descriptor);
}

}  // namespace
