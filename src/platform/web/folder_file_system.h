// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/web/folder_store.h"
#include "services/file_system.h"

namespace krombix {

// The page's working folder: the files live in the page's memory (the folder `folder` of the
// system `beneath`), and every change the program makes is also made in the store, whose commit
// stands for the flush to disk. A save's new file stays in memory; its rename over the target is
// one record kept, and only once that is kept does the rename happen. A flush of a file written
// in place keeps its record. A failed keep fails the call, with ENOSPC for no room and EIO for a
// store that cannot be used, and leaves the folder as it was. With a store that answers later,
// the call succeeds for now, and `changesKept` gives its failure once the answer has come.
//
// The folder is the only place there is: a path that leaves it (`..`, another absolute path, a
// folder inside it) is answered as a missing folder.
//
// Listing the folder gives only the program's new files that are not kept yet, the only files of
// the page that no record holds: a temporary of another page or of an earlier visit never exists
// here, and the kept files are listed by the page from the store. So a save never reads every
// name of a big folder.
class FolderFileSystem : public FileSystem {
public:
    // `folder` is absolute; relative paths are taken from it. `onKept` runs after every change
    // that a save has kept.
    FolderFileSystem(std::string folder, FileSystem& beneath, FolderStore& store,
                     std::function<void()> onKept);

    // The outcome of the store's change `change`, which it had answered with nothing.
    void answered(int change, FolderStore::Outcome outcome);
    Task<int> changesKept() override;
    Task<> upToDate(std::string path) override;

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
    int lockWhole(int fd, bool forWriting) override;
    int getrlimit(int resource, struct rlimit& limit) override;
    int listAttributes(int fd, std::vector<std::string>& names) override;
    int getAttribute(int fd, const std::string& name, std::string& value) override;
    int setAttribute(int fd, const std::string& name, const std::string& value) override;
    int removeAttribute(int fd, const std::string& name) override;
    int stat(const std::string& path, struct stat& info) override;
    int lstat(const std::string& path, struct stat& info) override;
    int readLink(const std::string& path, std::string& target) override;
    int rename(const std::string& from, const std::string& to) override;
    int unlink(const std::string& path) override;
    int listFolder(int folderFd, std::vector<std::string>& names) override;
    int openAt(int folderFd, const std::string& name, int flags) override;
    int lstatAt(int folderFd, const std::string& name, struct stat& info) override;
    int unlinkAt(int folderFd, const std::string& name) override;
    // A name to read that is absent is found in another case when exactly one file has it.
    std::string pathForReading(const std::string& path) override;
    // A name last read from a file in another case writes back to that file while the name
    // itself is still absent, so that a save with the palette name replaces the file loaded.
    std::string pathForWriting(const std::string& path) override;

private:
    struct Place {
        enum class Kind { folder, file, outside } kind;
        std::string path;  // in the system beneath
        std::string name;  // of a file
    };
    struct Writer {
        std::string name;
        std::string path;
        bool fresh;  // a new file, which no record holds
    };
    // A change the store answers later: what is done once it is kept, or undone if not.
    struct Change {
        enum class Kind { rename, flush, forget, refresh } kind;
        std::string from;  // in the system beneath
        std::string to;
    };
    // Waits for the store's next answer.
    struct NextAnswer {
        FolderFileSystem& folder;
        bool await_ready() const noexcept { return folder.changes_.empty(); }
        void await_suspend(coro::coroutine_handle<> waiter) noexcept { folder.waiter_ = waiter; }
        void await_resume() const noexcept {}
    };

    Place place(const std::string& path) const;
    // The path of `name` in the folder open as `folderFd`, or nothing when it is not the folder
    // or `name` is not one name.
    std::optional<std::string> inFolder(int folderFd, const std::string& name) const;
    // Gives 0, or -1 with errno set from the outcome.
    int kept(FolderStore::Outcome outcome);
    static int systemErrorOf(FolderStore::Outcome outcome);
    // Gives 0 when the store keeps the change at once or will answer later (then `change` is
    // what is left to do), else -1 with errno set.
    int answer(FolderStore::Answer answer, int number, Change change);
    void finish(const Change& change, FolderStore::Outcome outcome);
    int readWhole(const std::string& path, std::string& bytes);
    void reportWrites();

    std::string folder_;
    FileSystem& beneath_;
    FolderStore& store_;
    std::function<void()> onKept_;
    std::map<int, Writer> writers_;
    std::set<std::string> freshFiles_;  // paths of new files not yet renamed or removed
    std::set<int> folderFds_;           // the folder itself, open
    bool reportedWrites_ = false;
    std::map<int, Change> changes_;  // by number, awaiting the store's answer
    int nextChange_ = 1;
    int failedKeep_ = 0;  // the system error of the first change not kept since last asked
    coro::coroutine_handle<> waiter_;
    // The name that the last read was asked for, and the file in another case that it read.
    std::optional<std::pair<std::string, std::string>> readInOtherCase_;
};

}  // namespace krombix
