// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/folder_file_system.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/web/folder_names.h"

namespace krombix {

namespace {

std::vector<std::string> partsOf(std::string_view path) {
    std::vector<std::string> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part == "..") {
            // Above the root is the root, as the system has it.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts) path += "/" + part;
    return path.empty() ? "/" : path;
}

bool writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY;
}

int failWith(int systemError) {
    errno = systemError;
    return -1;
}

}  // namespace

FolderFileSystem::FolderFileSystem(std::string folder, FileSystem& beneath, FolderStore& store,
                                   std::function<void()> onKept)
    : folder_(joined(partsOf(folder))),
      beneath_(beneath),
      store_(store),
      onKept_(std::move(onKept)) {}

int FolderFileSystem::systemErrorOf(FolderStore::Outcome outcome) {
    switch (outcome) {
        case FolderStore::Outcome::kept:
            return 0;
        case FolderStore::Outcome::noRoom:
            return ENOSPC;
        case FolderStore::Outcome::unavailable:
            break;
    }
    return EIO;
}

int FolderFileSystem::answer(FolderStore::Answer answer, int number, Change change) {
    if (!answer) {
        changes_.emplace(number, std::move(change));
        return 0;
    }
    if (kept(*answer) != 0) return -1;
    finish(change, *answer);
    return 0;
}

// What a change does once the store has answered it; a rename not kept drops the new file, and
// the target stays as it was.
void FolderFileSystem::finish(const Change& change, FolderStore::Outcome outcome) {
    const bool isKept = outcome == FolderStore::Outcome::kept;
    switch (change.kind) {
        case Change::Kind::rename:
            if (isKept) {
                beneath_.rename(change.from, change.to);
            } else {
                beneath_.unlink(change.from);
            }
            freshFiles_.erase(change.from);
            reportWrites();
            if (isKept && onKept_) onKept_();
            return;
        case Change::Kind::flush:
            if (isKept && onKept_) onKept_();
            return;
        case Change::Kind::forget:
            if (isKept) beneath_.unlink(change.from);
            return;
        case Change::Kind::refresh:
            return;
    }
}

void FolderFileSystem::answered(int change, FolderStore::Outcome outcome) {
    const auto waiting = changes_.find(change);
    if (waiting == changes_.end()) return;
    const Change done = std::move(waiting->second);
    changes_.erase(waiting);
    if (done.kind != Change::Kind::refresh && failedKeep_ == 0) {
        failedKeep_ = systemErrorOf(outcome);
    }
    finish(done, outcome);
    if (waiter_) std::exchange(waiter_, nullptr).resume();
}

Task<int> FolderFileSystem::changesKept() {
    while (!changes_.empty()) co_await NextAnswer{*this};
    co_return std::exchange(failedKeep_, 0);
}

// Only a kept file can have changed elsewhere: a new file of the program's is its own.
Task<> FolderFileSystem::upToDate(std::string path) {
    const Place where = place(path);
    if (where.kind != Place::Kind::file || freshFiles_.contains(where.path)) co_return;
    const int number = nextChange_++;
    if (store_.refresh(number, where.name)) co_return;
    changes_.emplace(number, Change{Change::Kind::refresh, where.path, ""});
    while (changes_.contains(number)) co_await NextAnswer{*this};
}

FolderFileSystem::Place FolderFileSystem::place(const std::string& path) const {
    const std::vector<std::string> folder = partsOf(folder_);
    std::vector<std::string> parts = partsOf(path.starts_with('/') ? path : folder_ + "/" + path);
    const bool underFolder =
        parts.size() >= folder.size() && std::equal(folder.begin(), folder.end(), parts.begin());
    if (underFolder && parts.size() == folder.size()) {
        return {Place::Kind::folder, folder_, ""};
    }
    if (underFolder && parts.size() == folder.size() + 1) {
        return {Place::Kind::file, joined(parts), parts.back()};
    }
    return {Place::Kind::outside, "", ""};
}

int FolderFileSystem::kept(FolderStore::Outcome outcome) {
    switch (outcome) {
        case FolderStore::Outcome::kept:
            return 0;
        case FolderStore::Outcome::noRoom:
            return failWith(ENOSPC);
        case FolderStore::Outcome::unavailable:
            break;
    }
    return failWith(EIO);
}

int FolderFileSystem::readWhole(const std::string& path, std::string& bytes) {
    const int fd = beneath_.open(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return -1;
    bytes.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t got = beneath_.read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int systemError = errno;
            beneath_.close(fd);
            return failWith(systemError);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return beneath_.close(fd);
}

void FolderFileSystem::reportWrites() {
    const bool underWay = !writers_.empty() || !freshFiles_.empty();
    if (underWay == reportedWrites_) return;
    reportedWrites_ = underWay;
    store_.writesUnderWay(underWay);
}

int FolderFileSystem::open(const std::string& path, int flags, mode_t mode) {
    const Place where = place(path);
    if (where.kind == Place::Kind::outside) return failWith(ENOENT);
    const int fd = beneath_.open(where.path, flags, mode);
    if (fd >= 0 && where.kind == Place::Kind::folder) folderFds_.insert(fd);
    if (fd < 0 || where.kind != Place::Kind::file || !writes(flags)) return fd;
    const bool fresh = (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
    writers_[fd] = {where.name, where.path, fresh};
    if (fresh) freshFiles_.insert(where.path);
    reportWrites();
    return fd;
}

int FolderFileSystem::close(int fd) {
    writers_.erase(fd);
    folderFds_.erase(fd);
    const int result = beneath_.close(fd);
    reportWrites();
    return result;
}

ssize_t FolderFileSystem::read(int fd, void* buffer, std::size_t size) {
    return beneath_.read(fd, buffer, size);
}
ssize_t FolderFileSystem::write(int fd, const void* bytes, std::size_t size) {
    return beneath_.write(fd, bytes, size);
}
ssize_t FolderFileSystem::pwrite(int fd, const void* bytes, std::size_t size, off_t offset) {
    return beneath_.pwrite(fd, bytes, size, offset);
}
int FolderFileSystem::fallocate(int fd, int mode, off_t offset, off_t length) {
    return beneath_.fallocate(fd, mode, offset, length);
}
int FolderFileSystem::ftruncate(int fd, off_t length) {
    return beneath_.ftruncate(fd, length);
}
int FolderFileSystem::fchmod(int fd, mode_t mode) {
    return beneath_.fchmod(fd, mode);
}
int FolderFileSystem::fchown(int fd, uid_t owner, gid_t group) {
    return beneath_.fchown(fd, owner, group);
}
int FolderFileSystem::fstat(int fd, struct stat& info) {
    return beneath_.fstat(fd, info);
}
int FolderFileSystem::lockWhole(int fd, bool forWriting) {
    return beneath_.lockWhole(fd, forWriting);
}
int FolderFileSystem::getrlimit(int resource, struct rlimit& limit) {
    return beneath_.getrlimit(resource, limit);
}
int FolderFileSystem::listAttributes(int fd, std::vector<std::string>& names) {
    return beneath_.listAttributes(fd, names);
}
int FolderFileSystem::getAttribute(int fd, const std::string& name, std::string& value) {
    return beneath_.getAttribute(fd, name, value);
}
int FolderFileSystem::setAttribute(int fd, const std::string& name, const std::string& value) {
    return beneath_.setAttribute(fd, name, value);
}
int FolderFileSystem::removeAttribute(int fd, const std::string& name) {
    return beneath_.removeAttribute(fd, name);
}

// A file written in place is kept at its flush; a new file is kept by its rename.
int FolderFileSystem::fsync(int fd) {
    if (beneath_.fsync(fd) != 0) return -1;
    const auto writer = writers_.find(fd);
    if (writer == writers_.end() || writer->second.fresh) return 0;
    std::string bytes;
    if (readWhole(writer->second.path, bytes) != 0) return -1;
    const int number = nextChange_++;
    return answer(store_.keep(number, writer->second.name, bytes), number,
                  Change{Change::Kind::flush, writer->second.path, ""});
}

int FolderFileSystem::stat(const std::string& path, struct stat& info) {
    const Place where = place(path);
    if (where.kind == Place::Kind::outside) return failWith(ENOENT);
    return beneath_.stat(where.path, info);
}

int FolderFileSystem::lstat(const std::string& path, struct stat& info) {
    const Place where = place(path);
    if (where.kind == Place::Kind::outside) return failWith(ENOENT);
    return beneath_.lstat(where.path, info);
}

int FolderFileSystem::readLink(const std::string& path, std::string& target) {
    const Place where = place(path);
    if (where.kind == Place::Kind::outside) return failWith(ENOENT);
    return beneath_.readLink(where.path, target);
}

// Only the program's new files are renamed, each over the file it replaces.
int FolderFileSystem::rename(const std::string& from, const std::string& to) {
    const Place source = place(from);
    const Place target = place(to);
    if (source.kind != Place::Kind::file || target.kind != Place::Kind::file) {
        return failWith(ENOENT);
    }
    if (!freshFiles_.contains(source.path)) return failWith(EXDEV);
    std::string bytes;
    if (readWhole(source.path, bytes) != 0) return -1;
    const int number = nextChange_++;
    return answer(store_.keep(number, target.name, bytes), number,
                  Change{Change::Kind::rename, source.path, target.path});
}

int FolderFileSystem::unlink(const std::string& path) {
    const Place where = place(path);
    if (where.kind != Place::Kind::file) return failWith(ENOENT);
    if (freshFiles_.erase(where.path) != 0) {
        const int result = beneath_.unlink(where.path);
        reportWrites();
        return result;
    }
    const int number = nextChange_++;
    return answer(store_.forget(number, where.name), number,
                  Change{Change::Kind::forget, where.path, ""});
}

std::optional<std::string> FolderFileSystem::inFolder(int folderFd, const std::string& name) const {
    if (!folderFds_.contains(folderFd) || name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    return folder_ + "/" + name;
}

int FolderFileSystem::openAt(int folderFd, const std::string& name, int flags) {
    const std::optional<std::string> path = inFolder(folderFd, name);
    if (!path) return failWith(ENOENT);
    return open(*path, flags | O_NOFOLLOW, 0);
}

int FolderFileSystem::lstatAt(int folderFd, const std::string& name, struct stat& info) {
    const std::optional<std::string> path = inFolder(folderFd, name);
    if (!path) return failWith(ENOENT);
    return lstat(*path, info);
}

int FolderFileSystem::unlinkAt(int folderFd, const std::string& name) {
    const std::optional<std::string> path = inFolder(folderFd, name);
    if (!path) return failWith(ENOENT);
    return unlink(*path);
}

int FolderFileSystem::listFolder(int folderFd, std::vector<std::string>& names) {
    if (!folderFds_.contains(folderFd)) return failWith(ENOENT);
    names.clear();
    for (const std::string& fresh : freshFiles_)
        names.push_back(fresh.substr(fresh.rfind('/') + 1));
    return 0;
}

std::string FolderFileSystem::pathForReading(const std::string& path) {
    readInOtherCase_.reset();
    if (path.empty() || path.find('/') != std::string::npos) return path;
    struct stat info {};
    if (lstat(path, info) == 0 || errno != ENOENT) return path;
    // Every file of the folder is in memory, kept or not: the listing beneath names them all.
    const int folderFd = beneath_.open(folder_, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd < 0) return path;
    std::vector<std::string> names;
    const bool listed = beneath_.listFolder(folderFd, names) == 0;
    beneath_.close(folderFd);
    if (!listed) return path;
    const std::optional<std::string> found = onlyNameInOtherCase(path, names);
    if (!found) return path;
    readInOtherCase_.emplace(path, *found);
    return *found;
}

std::string FolderFileSystem::pathForWriting(const std::string& path) {
    if (!readInOtherCase_ || readInOtherCase_->first != path) return path;
    struct stat info {};
    if (lstat(path, info) == 0 || errno != ENOENT) return path;
    return readInOtherCase_->second;
}

}  // namespace krombix
