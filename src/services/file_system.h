// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "services/task.h"

#ifdef _WIN32
// Windows keeps neither owner numbers nor process limits; the calls that take them are never
// made there.
struct rlimit;
namespace krombix {
using uid_t = unsigned;
using gid_t = unsigned;
}  // namespace krombix
#endif

namespace krombix {

// The system calls that text files make, behind one seam so that tests can make them fail.
// Each behaves like its POSIX namesake: on failure it gives -1 and leaves the cause in errno.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int open(const std::string& path, int flags, mode_t mode) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t write(int fd, const void* bytes, std::size_t size) = 0;
    virtual ssize_t pwrite(int fd, const void* bytes, std::size_t size, off_t offset) = 0;
    // Linux's call: room on the disk for the bytes from `offset` on.
    virtual int fallocate(int fd, int mode, off_t offset, off_t length) = 0;
    virtual int fsync(int fd) = 0;
    virtual int ftruncate(int fd, off_t length) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
    virtual int fstat(int fd, struct stat& info) = 0;
    virtual int stat(const std::string& path, struct stat& info) = 0;
    virtual int lstat(const std::string& path, struct stat& info) = 0;
    // The text of a symbolic link, whole.
    virtual int readLink(const std::string& path, std::string& target) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int unlink(const std::string& path) = 0;
    // The names in the folder open as `folderFd`, "." and ".." left out.
    virtual int listFolder(int folderFd, std::vector<std::string>& names) = 0;
    // `name` in the folder open as `folderFd`; never through a symbolic link at `name` itself.
    virtual int openAt(int folderFd, const std::string& name, int flags) = 0;
    virtual int lstatAt(int folderFd, const std::string& name, struct stat& info) = 0;
    virtual int unlinkAt(int folderFd, const std::string& name) = 0;
    // An open-file-description lock on the whole file, taken without waiting: it lasts until
    // the descriptor that took it is closed, and is seen by every process on the machine.
    virtual int lockWhole(int fd, bool forWriting) = 0;
    // The process's limits, the file-size limit (ulimit -f) among them.
    virtual int getrlimit(int resource, struct rlimit& limit) = 0;

    // Extended attributes (the POSIX ACL among them). A file system without them lists none.
    virtual int listAttributes(int fd, std::vector<std::string>& names) = 0;
    virtual int getAttribute(int fd, const std::string& name, std::string& value) = 0;
    virtual int setAttribute(int fd, const std::string& name, const std::string& value) = 0;
    virtual int removeAttribute(int fd, const std::string& name) = 0;

    // The path that a file to be read by `path` is opened under; a file system whose names
    // are looked up loosely gives another.
    virtual std::string pathForReading(const std::string& path) { return path; }
    // The path that a file to be written by `path` is made or replaced under; such a file system
    // writes back to the file that the same name last read.
    virtual std::string pathForWriting(const std::string& path) { return path; }

    // For a file system whose changes are kept elsewhere, later (the web page's storage). Over
    // once every change made so far is kept, giving 0, or the system error of the first that
    // could not be, whose change is then undone.
    virtual Task<int> changesKept() { co_return 0; }
    // Brings what `path` holds up to what is kept (another tab may have changed it), before a
    // file is opened by it.
    virtual Task<> upToDate(std::string path) {
        (void)path;
        co_return;
    }
};

// The real file system. Tests derive from it and override the calls they want to fail.
class PosixFileSystem : public FileSystem {
public:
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
};

}  // namespace krombix
