// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "services/file_system.h"

namespace krombix {

// Bytes in memory served as the one open file, so that the line reader can read text that is
// already loaded, in pieces of whatever size it asks for. It stands on no system's files: every
// other call fails as on a descriptor that is not open.
class MemoryFile : public FileSystem {
public:
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
    ssize_t read(int, void* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return static_cast<ssize_t>(count);
    }
    int close(int) override { return 0; }

    int open(const std::string&, int, mode_t) override { return notOpen(); }
    ssize_t write(int, const void*, std::size_t) override { return notOpen(); }
    ssize_t pwrite(int, const void*, std::size_t, off_t) override { return notOpen(); }
    int fallocate(int, int, off_t, off_t) override { return notOpen(); }
    int fsync(int) override { return notOpen(); }
    int ftruncate(int, off_t) override { return notOpen(); }
    int fchmod(int, mode_t) override { return notOpen(); }
    int fchown(int, uid_t, gid_t) override { return notOpen(); }
    int fstat(int, struct stat&) override { return notOpen(); }
    int stat(const std::string&, struct stat&) override { return notOpen(); }
    int lstat(const std::string&, struct stat&) override { return notOpen(); }
    int readLink(const std::string&, std::string&) override { return notOpen(); }
    int rename(const std::string&, const std::string&) override { return notOpen(); }
    int unlink(const std::string&) override { return notOpen(); }
    int listFolder(int, std::vector<std::string>&) override { return notOpen(); }
    int openAt(int, const std::string&, int) override { return notOpen(); }
    int lstatAt(int, const std::string&, struct stat&) override { return notOpen(); }
    int unlinkAt(int, const std::string&) override { return notOpen(); }
    int lockWhole(int, bool) override { return notOpen(); }
    int getrlimit(int, struct rlimit&) override { return notOpen(); }
    int listAttributes(int, std::vector<std::string>&) override { return notOpen(); }
    int getAttribute(int, const std::string&, std::string&) override { return notOpen(); }
    int setAttribute(int, const std::string&, const std::string&) override { return notOpen(); }
    int removeAttribute(int, const std::string&) override { return notOpen(); }

private:
    static int notOpen() {
        errno = EBADF;
        return -1;
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace krombix
