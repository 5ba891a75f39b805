// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "formats/colour_table.h"
#include "services/file_system.h"

namespace krombix {

namespace {

// Closes the file however the reading ends.
class OpenInput {
public:
    OpenInput(FileSystem& fileSystem, int fd) : fileSystem_(fileSystem), fd_(fd) {}
    ~OpenInput() { fileSystem_.close(fd_); }
    OpenInput(const OpenInput&) = delete;
    OpenInput& operator=(const OpenInput&) = delete;
    int fd() const { return fd_; }

private:
    FileSystem& fileSystem_;
    int fd_;
};

[[noreturn]] void raiseSystemError(int systemError) {
    raiseFormatError(std::strerror(systemError));
}

}  // namespace

std::string readInputFile(FileSystem& fileSystem, const std::string& path) {
    // Non-blocking, so that a FIFO named in its place does not hang the open; fstat refuses it.
    const int fd = fileSystem.open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) raiseSystemError(errno);
    OpenInput input(fileSystem, fd);
    struct stat info {};
    if (fileSystem.fstat(fd, info) != 0) raiseSystemError(errno);
    if (S_ISDIR(info.st_mode)) raiseFormatError("a folder, not a palette file");
    if (!S_ISREG(info.st_mode)) raiseFormatError("not a regular file");
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = fileSystem.read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) raiseSystemError(errno);
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<std::size_t>(got) > kLargestInput) {
            raiseFormatError("larger than 256 MiB, more than any palette file");
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace krombix
