// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/in_place_rewrite.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <new>

#include "services/failure.h"
#include "services/file_system.h"
#include "services/os_error_mapping.h"

namespace krombix {

namespace {

constexpr std::size_t kReadPiece = 64 * 1024;

// Checked here because a write past the limit would fail only once part of the text is down.
bool passesFileSizeLimit(FileSystem& fileSystem, std::size_t size) {
    struct rlimit limit {};
    if (fileSystem.getrlimit(RLIMIT_FSIZE, limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return true;
    }
    return size <= limit.rlim_cur;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int readAll(FileSystem& fileSystem, int fd, std::string& bytes) {
    for (;;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + kReadPiece);
        const ssize_t got = fileSystem.read(fd, bytes.data() + filled, kReadPiece);
        bytes.resize(filled + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return transferFailure(errno);
        if (got == 0) return 0;
    }
}

// Through a descriptor of their own, since the file is open for writing only; it must still be
// the file being rewritten. A file that may be written but not read cannot be rewritten safely,
// and is refused as any other file that access is refused to.
int readOldBytes(FileSystem& fileSystem, int fd, const std::string& path, std::string& bytes) {
    struct stat written {};
    if (fileSystem.fstat(fd, written) != 0) return transferFailure(errno);
    const int readFd =
        fileSystem.open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0);
    if (readFd < 0) {
        return errno == ELOOP ? error::kPermissionDenied
                              : openingFailure(errno, FileAccess::writing);
    }
    struct stat read {};
    int failed = 0;
    try {
        if (fileSystem.fstat(readFd, read) != 0) {
            failed = transferFailure(errno);
        } else if (!sameFile(read, written)) {
            failed = error::kPermissionDenied;
        } else {
            bytes.reserve(static_cast<std::size_t>(written.st_size));
            failed = readAll(fileSystem, readFd, bytes);
        }
    } catch (const std::bad_alloc&) {
        failed = error::kOutOfStringSpace;
    }
    fileSystem.close(readFd);
    return failed;
}

int writeAt(FileSystem& fileSystem, int fd, std::string_view bytes, std::size_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = fileSystem.pwrite(fd, bytes.data() + done, bytes.size() - done,
                                                static_cast<off_t>(offset + done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return transferFailure(errno);
        // A write that takes nothing at all has found no room.
        if (wrote == 0) return error::kDiskFull;
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

bool cannotReserve(int systemError) {
    return systemError == EOPNOTSUPP || systemError == ENOSYS;
}

// Room for the whole text before any old byte is overwritten, so that a full disk is met while
// the file is still as it was. Where the file system reserves no room, the part of the text that
// lies past the old end goes first: the file then has its new size, and its old bytes are
// overwritten only once that room has been found.
int reserveRoom(FileSystem& fileSystem, int fd, std::string_view text, std::size_t oldSize) {
    if (text.empty()) return 0;
    if (fileSystem.fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) == 0) {
        return 0;
    }
    if (!cannotReserve(errno)) return transferFailure(errno);
    if (text.size() <= oldSize) return 0;
    return writeAt(fileSystem, fd, text.substr(oldSize), oldSize);
}

// The old bytes as they were, on disk; what fails here cannot be helped, and the failure that
// brought it here is the one reported.
void putBack(FileSystem& fileSystem, int fd, const std::string& old) noexcept {
    (void)writeAt(fileSystem, fd, old, 0);
    fileSystem.ftruncate(fd, static_cast<off_t>(old.size()));
    fileSystem.fsync(fd);
}

}  // namespace

int rewriteInPlace(FileSystem& fileSystem, int fd, const std::string& path, std::string_view text) {
    if (!passesFileSizeLimit(fileSystem, text.size())) return error::kDiskFull;
    std::string old;
    if (const int failed = readOldBytes(fileSystem, fd, path, old)) return failed;
    int failed = reserveRoom(fileSystem, fd, text, old.size());
    if (failed == 0) failed = writeAt(fileSystem, fd, text, 0);
    if (failed == 0 && fileSystem.ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
        failed = transferFailure(errno);
    }
    if (failed == 0 && fileSystem.fsync(fd) != 0) failed = transferFailure(errno);
    if (failed != 0) putBack(fileSystem, fd, old);
    return failed;
}

}  // namespace krombix
