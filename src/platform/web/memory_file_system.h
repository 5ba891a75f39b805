// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/file_system.h"

namespace krombix {

// Files in memory, in one folder: the page's folder, whose files the page hands in. Regular
// files only, no links and no attributes; every name is one file's. A path is the folder's
// (`folder` itself) or a file's in it (`folder`/name); any other is missing.
class MemoryFileSystem : public FileSystem {
public:
    explicit MemoryFileSystem(std::string folder);

    // The page's side: a file as the page holds it, given or taken away.
    void put(const std::string& name, std::string_view bytes);
    void drop(const std::string& name);
    // The bytes of a file, if there is one by that name.
    std::optional<std::string_view> bytesOf(const std::string& name) const;

    int open(const std::string& path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t read(int fd, void* buffer, std::size_t size) override;
    ssize_t write(int fd, const void* bytes, std::size_t size) override;
    ssize_t pwrite(int fd, const void* bytes, std::size_t size, off_t offset) override;
    int fallocate(int fd, int mode, off_t offset, off_t length) override;
    int fsync(int fd) override;
    int ftruncate(int fd, off_t length) override;
    int fchmod(int fd, mode_t mode) override;
    int fchown(int fd, uid_t owner, gid_t group) override;
    int fstat(int fd, struct stat& info) override;
    int stat(const std::string& path, struct stat& info) override;
    int lstat(const std::string& path, struct stat& info) override;
    int readLink(const std::string& path, std::string& target) override;
    int rename(const std::string& from, const std::string& to) override;
    int unlink(const std::string& path) override;
    int listFolder(int folderFd, std::vector<std::string>& names) override;
    int openAt(int folderFd, const std::string& name, int flags) override;
    int lstatAt(int folderFd, const std::string& name, struct stat& info) override;
    int unlinkAt(int folderFd, const std::string& name) override;
    int lockWhole(int fd, bool forWriting) override;
    int getrlimit(int resource, struct rlimit& limit) override;
    int listAttributes(int fd, std::vector<std::string>& names) override;
    int getAttribute(int fd, const std::string& name, std::string& value) override;
    int setAttribute(int fd, const std::string& name, const std::string& value) override;
    int removeAttribute(int fd, const std::string& name) override;

private:
    struct File {
        std::string bytes;
        mode_t mode;
        ino_t number;
    };
    struct Open {
        std::shared_ptr<File> file;  // none for the folder
        int flags;
        off_t offset = 0;
    };
    // The name of the file that `path` is, "" for the folder itself, nothing for any other.
    std::optional<std::string> nameOf(const std::string& path) const;
    Open* opened(int fd);
    File* writable(int fd);
    void describe(const File* file, struct stat& info) const;
    int newFd(Open open);

    std::string folder_;
    std::map<std::string, std::shared_ptr<File>> files_;
    std::map<int, Open> open_;
    int nextFd_ = 3;
    ino_t nextNumber_ = 2;
};

}  // namespace krombix
