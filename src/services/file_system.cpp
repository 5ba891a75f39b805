// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

namespace krombix {

// Carries out the file calls on the real system. Most go straight to the POSIX call, so short
// counts and EINTR reach the caller, and loops such as the one in `writeAll` deal with them. Link
// texts, folder listings and attributes have no size known beforehand, so these methods gather the
// whole result before giving 0. Under Emscripten, locking always succeeds and attributes are
// reported as absent.
int PosixFileSystem::open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}

int PosixFileSystem::close(int fd) {
    return ::close(fd);
}

ssize_t PosixFileSystem::read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t PosixFileSystem::write(int fd, const void* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
}

ssize_t PosixFileSystem::pwrite(int fd, const void* bytes, std::size_t size, off_t offset) {
    return ::pwrite(fd, bytes, size, offset);
}

#ifdef __EMSCRIPTEN__
// The browser's file system grows a file for any mode, and has no disk to reserve room on.
int PosixFileSystem::fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}
#else
int PosixFileSystem::fallocate(int fd, int mode, off_t offset, off_t length) {
    return ::fallocate(fd, mode, offset, length);
}
#endif

int PosixFileSystem::fsync(int fd) {
    return ::fsync(fd);
}

int PosixFileSystem::ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

int PosixFileSystem::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int PosixFileSystem::fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int PosixFileSystem::fstat(int fd, struct stat& info) {
    return ::fstat(fd, &info);
}

int PosixFileSystem::stat(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info);
}

int PosixFileSystem::lstat(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info);
}

int PosixFileSystem::readLink(const std::string& path, std::string& target) {
    // A link's text can be longer than any buffer guessed up front: grow until it fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return -1;
        // `readlink` cuts a long text without an error, so a full buffer may hold only part of it.
        // A text of exactly 256 bytes is therefore read again into 512. No closing NUL is written
        // either, hence the explicit length.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(length));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int PosixFileSystem::rename(const std::string& from, const std::string& to) {
    // Replaces an existing `to` in one step; both names must lie on the same file system.
    return std::rename(from.c_str(), to.c_str());
}

int PosixFileSystem::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int PosixFileSystem::listFolder(int folderFd, std::vector<std::string>& names) {
    // The listing reads through a descriptor of its own, so that the caller's stays open.
    const int listingFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (listingFd < 0) return -1;
    // From here the stream owns `listingFd`, and `closedir` closes it. The duplicate shares its
    // read position with `folderFd`, so without the rewind a second listing would start where the
    // first one ended.
    DIR* folder = ::fdopendir(listingFd);
    if (folder == nullptr) {
        ::close(listingFd);
        return -1;
    }
    ::rewinddir(folder);
    names.clear();
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(folder);
    return 0;
}

int PosixFileSystem::openAt(int folderFd, const std::string& name, int flags) {
    // O_NOFOLLOW guards only the last part of the name. The mode is 0, so a caller that passed
    // O_CREAT would get a file without permission bits.
    return ::openat(folderFd, name.c_str(), flags | O_NOFOLLOW, 0);
}

int PosixFileSystem::lstatAt(int folderFd, const std::string& name, struct stat& info) {
    return ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW);
}

int PosixFileSystem::unlinkAt(int folderFd, const std::string& name) {
    return ::unlinkat(folderFd, name.c_str(), 0);
}

#ifdef __EMSCRIPTEN__
// The browser's file system belongs to the one page that runs: no other process can hold a file.
int PosixFileSystem::lockWhole(int, bool) {
    return 0;
}
#else
int PosixFileSystem::lockWhole(int fd, bool forWriting) {
    struct flock lock {};
    lock.l_type = forWriting ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}
#endif

int PosixFileSystem::getrlimit(int resource, struct rlimit& limit) {
    return ::getrlimit(resource, &limit);
}

#ifdef __EMSCRIPTEN__
// The browser's file systems keep no extended attributes.
int PosixFileSystem::listAttributes(int, std::vector<std::string>& names) {
    names.clear();
    return 0;
}
int PosixFileSystem::getAttribute(int, const std::string&, std::string&) {
    errno = ENOTSUP;
    return -1;
}
int PosixFileSystem::setAttribute(int, const std::string&, const std::string&) {
    errno = ENOTSUP;
    return -1;
}
int PosixFileSystem::removeAttribute(int, const std::string&) {
    errno = ENOTSUP;
    return -1;
}
#else
namespace {
bool hasNoAttributes(int systemError) {
    return systemError == ENOTSUP || systemError == ENOSYS;
}

// Reads with `read(into, size)` into `buffer`, whose size is a first guess. What is read can grow
// between asking its size (`read(nullptr, 0)`) and reading it: it is asked again until it fits.
template <typename Buffer, typename Read>
ssize_t readGrowing(Buffer& buffer, Read read) {
    // When a 3000-byte result meets a 1024-byte buffer, the call fails with ERANGE, the size is
    // asked, the buffer becomes 3000 and the read is repeated. The buffer is not cut to the
    // result, so callers must go by the returned count.
    ssize_t got = read(buffer.data(), buffer.size());
    while (got < 0 && errno == ERANGE) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return -1;
        buffer.resize(static_cast<std::size_t>(size));
        got = read(buffer.data(), buffer.size());
    }
    return got;
}
}  // namespace

int PosixFileSystem::listAttributes(int fd, std::vector<std::string>& names) {
    names.clear();
    // Most files have few attributes or none: one call with room for them usually does.
    std::vector<char> list(1024);
    const ssize_t got = readGrowing(
        list, [fd](char* into, std::size_t size) { return ::flistxattr(fd, into, size); });
    // Lack of support counts as an empty list; any other error is a failure.
    if (got < 0) return hasNoAttributes(errno) ? 0 : -1;
    // The names lie end to end, each closed by a NUL. For "user.a" and "user.bc", `got` is 15 and
    // `start` goes 0, 7, 15.
    for (std::size_t start = 0; start < static_cast<std::size_t>(got);) {
        const std::string name(list.data() + start);
        start += name.size() + 1;
        names.push_back(name);
    }
    return 0;
}

int PosixFileSystem::getAttribute(int fd, const std::string& name, std::string& value) {
    // Room to read into, not a value: after a failure `value` holds no meaningful contents.
    value.resize(1024);
    const ssize_t got = readGrowing(value, [&](char* into, std::size_t size) {
        return ::fgetxattr(fd, name.c_str(), into, size);
    });
    if (got < 0) return -1;
    // Cut to the count, not at a NUL, since a value may be binary.
    value.resize(static_cast<std::size_t>(got));
    return 0;
}

int PosixFileSystem::setAttribute(int fd, const std::string& name, const std::string& value) {
    // Flags of 0 create the attribute or replace the one already there.
    return ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0);
}

int PosixFileSystem::removeAttribute(int fd, const std::string& name) {
    return ::fremovexattr(fd, name.c_str());
}
#endif

}  // namespace krombix
