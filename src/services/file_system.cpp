#include "services/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace krombix {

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

int PosixFileSystem::fsync(int fd) {
    return ::fsync(fd);
}

int PosixFileSystem::ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

int PosixFileSystem::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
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
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(length));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str());
}

int PosixFileSystem::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

}  // namespace krombix
