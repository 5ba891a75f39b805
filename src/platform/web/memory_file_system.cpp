// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/memory_file_system.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace krombix {

namespace {

constexpr mode_t kFileMode = 0644;

int failWith(int systemError) {
    errno = systemError;
    return -1;
}

bool writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem(std::string folder) : folder_(std::move(folder)) {}

void MemoryFileSystem::put(const std::string& name, std::string_view bytes) {
    auto& file = files_[name];
    // A file the program holds open keeps what it had; the name gets the new one.
    file = std::make_shared<File>(File{std::string(bytes), kFileMode, nextNumber_++});
}

void MemoryFileSystem::drop(const std::string& name) {
    files_.erase(name);
}

std::optional<std::string_view> MemoryFileSystem::bytesOf(const std::string& name) const {
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    return std::string_view(found->second->bytes);
}

std::optional<std::string> MemoryFileSystem::nameOf(const std::string& path) const {
    if (path == folder_) return std::string();
    if (!path.starts_with(folder_ + "/")) return std::nullopt;
    std::string name = path.substr(folder_.size() + 1);
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    return name;
}

MemoryFileSystem::Open* MemoryFileSystem::opened(int fd) {
    const auto found = open_.find(fd);
    return found == open_.end() ? nullptr : &found->second;
}

MemoryFileSystem::File* MemoryFileSystem::writable(int fd) {
    Open* open = opened(fd);
    if (open == nullptr || !open->file || !writes(open->flags)) return nullptr;
    return open->file.get();
}

void MemoryFileSystem::describe(const File* file, struct stat& info) const {
    info = {};
    if (file == nullptr) {
        info.st_mode = S_IFDIR | 0755;
        info.st_nlink = 2;
        info.st_ino = 1;
        return;
    }
    info.st_mode = S_IFREG | file->mode;
    info.st_nlink = 1;
    info.st_ino = file->number;
    info.st_size = static_cast<off_t>(file->bytes.size());
}

int MemoryFileSystem::newFd(Open open) {
    const int fd = nextFd_++;
    open_.emplace(fd, std::move(open));
    return fd;
}

int MemoryFileSystem::open(const std::string& path, int flags, mode_t mode) {
    const std::optional<std::string> name = nameOf(path);
    if (!name) return failWith(ENOENT);
    if (name->empty()) {
        if (writes(flags) || (flags & O_CREAT) != 0) return failWith(EISDIR);
        return newFd(Open{nullptr, flags});
    }
    if ((flags & O_DIRECTORY) != 0) return failWith(ENOTDIR);
    auto found = files_.find(*name);
    if (found != files_.end() && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) {
        return failWith(EEXIST);
    }
    if (found == files_.end()) {
        if ((flags & O_CREAT) == 0) return failWith(ENOENT);
        found = files_.emplace(*name, std::make_shared<File>(File{"", mode & 07777, nextNumber_++}))
                    .first;
    } else if ((flags & O_TRUNC) != 0 && writes(flags)) {
        found->second->bytes.clear();
    }
    return newFd(Open{found->second, flags});
}

int MemoryFileSystem::close(int fd) {
    return open_.erase(fd) == 1 ? 0 : failWith(EBADF);
}

ssize_t MemoryFileSystem::read(int fd, void* buffer, std::size_t size) {
    Open* open = opened(fd);
    if (open == nullptr || (open->flags & O_ACCMODE) == O_WRONLY) return failWith(EBADF);
    if (!open->file) return failWith(EISDIR);
    const std::string& bytes = open->file->bytes;
    const auto at = static_cast<std::size_t>(open->offset);
    const std::size_t count = at < bytes.size() ? std::min(size, bytes.size() - at) : 0;
    if (count > 0) std::memcpy(buffer, bytes.data() + at, count);
    open->offset += static_cast<off_t>(count);
    return static_cast<ssize_t>(count);
}

ssize_t MemoryFileSystem::write(int fd, const void* bytes, std::size_t size) {
    Open* open = opened(fd);
    if (writable(fd) == nullptr) return failWith(EBADF);
    if ((open->flags & O_APPEND) != 0) open->offset = static_cast<off_t>(open->file->bytes.size());
    const ssize_t wrote = pwrite(fd, bytes, size, open->offset);
    if (wrote > 0) open->offset += wrote;
    return wrote;
}

ssize_t MemoryFileSystem::pwrite(int fd, const void* bytes, std::size_t size, off_t offset) {
    File* file = writable(fd);
    if (file == nullptr) return failWith(EBADF);
    if (offset < 0) return failWith(EINVAL);
    const auto at = static_cast<std::size_t>(offset);
    if (file->bytes.size() < at + size) file->bytes.resize(at + size);
    if (size > 0) std::memcpy(file->bytes.data() + at, bytes, size);
    return static_cast<ssize_t>(size);
}

int MemoryFileSystem::fallocate(int fd, int mode, off_t offset, off_t length) {
    (void)mode;
    File* file = writable(fd);
    if (file == nullptr) return failWith(EBADF);
    if (offset < 0 || length <= 0) return failWith(EINVAL);
    const auto end = static_cast<std::size_t>(offset + length);
    if (file->bytes.size() < end) file->bytes.resize(end);
    return 0;
}

int MemoryFileSystem::fsync(int fd) {
    return opened(fd) == nullptr ? failWith(EBADF) : 0;
}

int MemoryFileSystem::ftruncate(int fd, off_t length) {
    File* file = writable(fd);
    if (file == nullptr) return failWith(EBADF);
    if (length < 0) return failWith(EINVAL);
    file->bytes.resize(static_cast<std::size_t>(length));
    return 0;
}

int MemoryFileSystem::fchmod(int fd, mode_t mode) {
    Open* open = opened(fd);
    if (open == nullptr) return failWith(EBADF);
    if (open->file) open->file->mode = mode & 07777;
    return 0;
}

// One owner: every file is the page's.
int MemoryFileSystem::fchown(int fd, uid_t owner, gid_t group) {
    (void)owner;
    (void)group;
    return opened(fd) == nullptr ? failWith(EBADF) : 0;
}

int MemoryFileSystem::fstat(int fd, struct stat& info) {
    Open* open = opened(fd);
    if (open == nullptr) return failWith(EBADF);
    describe(open->file.get(), info);
    return 0;
}

int MemoryFileSystem::stat(const std::string& path, struct stat& info) {
    const std::optional<std::string> name = nameOf(path);
    if (!name) return failWith(ENOENT);
    if (name->empty()) {
        describe(nullptr, info);
        return 0;
    }
    const auto found = files_.find(*name);
    if (found == files_.end()) return failWith(ENOENT);
    describe(found->second.get(), info);
    return 0;
}

int MemoryFileSystem::lstat(const std::string& path, struct stat& info) {
    return stat(path, info);
}

int MemoryFileSystem::readLink(const std::string& path, std::string& target) {
    (void)target;
    struct stat info {};
    if (stat(path, info) != 0) return -1;
    return failWith(EINVAL);
}

int MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    const std::optional<std::string> source = nameOf(from);
    const std::optional<std::string> target = nameOf(to);
    if (!source || !target || source->empty() || target->empty()) return failWith(ENOENT);
    const auto found = files_.find(*source);
    if (found == files_.end()) return failWith(ENOENT);
    if (*source == *target) return 0;
    std::shared_ptr<File> file = found->second;
    files_.erase(found);
    files_[*target] = std::move(file);
    return 0;
}

int MemoryFileSystem::unlink(const std::string& path) {
    const std::optional<std::string> name = nameOf(path);
    if (!name) return failWith(ENOENT);
    if (name->empty()) return failWith(EISDIR);
    return files_.erase(*name) == 1 ? 0 : failWith(ENOENT);
}

int MemoryFileSystem::listFolder(int folderFd, std::vector<std::string>& names) {
    Open* open = opened(folderFd);
    if (open == nullptr || open->file) return failWith(ENOTDIR);
    names.clear();
    for (const auto& [name, file] : files_) names.push_back(name);
    return 0;
}

int MemoryFileSystem::openAt(int folderFd, const std::string& name, int flags) {
    Open* open = opened(folderFd);
    if (open == nullptr || open->file) return failWith(ENOTDIR);
    return this->open(folder_ + "/" + name, flags, kFileMode);
}

int MemoryFileSystem::lstatAt(int folderFd, const std::string& name, struct stat& info) {
    Open* open = opened(folderFd);
    if (open == nullptr || open->file) return failWith(ENOTDIR);
    return lstat(folder_ + "/" + name, info);
}

int MemoryFileSystem::unlinkAt(int folderFd, const std::string& name) {
    Open* open = opened(folderFd);
    if (open == nullptr || open->file) return failWith(ENOTDIR);
    return unlink(folder_ + "/" + name);
}

// One program in one page: nothing else takes the lock.
int MemoryFileSystem::lockWhole(int fd, bool forWriting) {
    (void)forWriting;
    return opened(fd) == nullptr ? failWith(EBADF) : 0;
}

int MemoryFileSystem::getrlimit(int resource, struct rlimit& limit) {
    (void)resource;
    limit.rlim_cur = RLIM_INFINITY;
    limit.rlim_max = RLIM_INFINITY;
    return 0;
}

int MemoryFileSystem::listAttributes(int fd, std::vector<std::string>& names) {
    names.clear();
    return opened(fd) == nullptr ? failWith(EBADF) : 0;
}

int MemoryFileSystem::getAttribute(int fd, const std::string& name, std::string& value) {
    (void)name;
    (void)value;
    return opened(fd) == nullptr ? failWith(EBADF) : failWith(ENODATA);
}

int MemoryFileSystem::setAttribute(int fd, const std::string& name, const std::string& value) {
    (void)name;
    (void)value;
    return opened(fd) == nullptr ? failWith(EBADF) : failWith(ENOTSUP);
}

int MemoryFileSystem::removeAttribute(int fd, const std::string& name) {
    (void)name;
    return opened(fd) == nullptr ? failWith(EBADF) : failWith(ENODATA);
}

}  // namespace krombix
