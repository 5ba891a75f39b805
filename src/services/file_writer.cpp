#include "services/file_writer.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "services/failure.h"
#include "services/file_checks.h"
#include "services/file_name.h"
#include "services/file_system.h"
#include "services/os_error_mapping.h"
#include "services/write_target.h"

namespace krombix {

namespace {

constexpr int kNewFileAttempts = 100;
constexpr mode_t kPermissionBits = 0777;

std::string newFileName(const std::string& folder) {
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    return joinPath(folder, std::string(".krombix-") + suffix + ".tmp");
}

struct NewFile {
    int fd = -1;
    int systemError = 0;
    std::string path;
};

// A fresh name is tried until one is free, so that no other file is ever opened by mistake.
NewFile createNewFile(FileSystem& fileSystem, const std::string& folder, mode_t mode) {
    NewFile made;
    for (int attempt = 0; attempt < kNewFileAttempts; ++attempt) {
        made.path = newFileName(folder);
        made.fd =
            fileSystem.open(made.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (made.fd >= 0) return made;
        made.systemError = errno;
        if (made.systemError != EEXIST && made.systemError != EINTR) break;
    }
    return made;
}

// Opening the target for writing, without cutting it, asks the system whether it may be
// written, so that a read-only file is refused as such and not replaced by a rename.
int openTargetForWriting(FileSystem& fileSystem, const std::string& path) {
    const int fd = fileSystem.open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) raiseFailure(openingFailure(errno, FileAccess::writing));
    struct stat info {};
    if (fileSystem.fstat(fd, info) != 0 || !S_ISREG(info.st_mode)) {
        fileSystem.close(fd);
        raiseFailure(error::kDeviceUnavailable);
    }
    return fd;
}

}  // namespace

FileWriter::FileWriter(FileSystem& fileSystem, int fd, std::string target, std::string newFile,
                       std::optional<mode_t> targetMode)
    : fileSystem_(fileSystem),
      fd_(fd),
      target_(std::move(target)),
      newFile_(std::move(newFile)),
      targetMode_(targetMode),
      emptyPending_(newFile_.empty()) {}

std::unique_ptr<FileWriter> FileWriter::open(FileSystem& fileSystem, const std::string& path) {
    WriteTarget target = findWriteTarget(fileSystem, path);
    const std::string folder = splitPath(target.path).folder;
    if (!target.existing) {
        NewFile made = createNewFile(fileSystem, folder, 0666);
        if (made.fd < 0) raiseForPath(fileSystem, made.path, made.systemError, FileAccess::writing);
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, made.fd, target.path, made.path, std::nullopt));
    }
    const mode_t targetMode = target.existing->st_mode & kPermissionBits;
    const int targetFd = openTargetForWriting(fileSystem, target.path);
    // Private while it is written; it gets the target's permissions when it takes its place.
    NewFile made = createNewFile(fileSystem, folder, 0600);
    if (made.fd >= 0) {
        fileSystem.close(targetFd);
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, made.fd, target.path, made.path, targetMode));
    }
    if (made.systemError == EACCES || made.systemError == EPERM) {
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, targetFd, target.path, "", targetMode));
    }
    fileSystem.close(targetFd);
    raiseForPath(fileSystem, made.path, made.systemError, FileAccess::writing);
}

int FileWriter::writeLine(std::string_view text) {
    for (char byte : text) {
        if (const int failed = put(byte)) return failed;
    }
    if (const int failed = put('\r')) return failed;
    return put('\n');
}

int FileWriter::put(char byte) {
    if (count_ == buffer_.size()) {
        if (const int failed = writeOut()) return failed;
    }
    buffer_[count_++] = byte;
    return 0;
}

int FileWriter::cutPendingTarget() {
    if (!emptyPending_) return 0;
    if (fileSystem_.ftruncate(fd_, 0) != 0) return transferFailure(errno);
    emptyPending_ = false;
    return 0;
}

int FileWriter::writeOut() {
    if (const int failed = cutPendingTarget()) return failed;
    std::size_t done = 0;
    while (done < count_) {
        const ssize_t wrote = fileSystem_.write(fd_, buffer_.data() + done, count_ - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return transferFailure(errno);
        // A write that takes nothing at all has found no room.
        if (wrote == 0) return error::kDiskFull;
        done += static_cast<std::size_t>(wrote);
    }
    count_ = 0;
    return 0;
}

int FileWriter::commit() {
    if (const int failed = writeOut()) return failed;
    if (fileSystem_.fsync(fd_) != 0) return transferFailure(errno);
    if (!writesInPlace() && targetMode_) fileSystem_.fchmod(fd_, *targetMode_);
    const int fd = fd_;
    fd_ = -1;
    if (fileSystem_.close(fd) != 0) return transferFailure(errno);
    if (writesInPlace()) return 0;
    return replaceTarget();
}

int FileWriter::replaceTarget() {
    if (fileSystem_.rename(newFile_, target_) != 0) return transferFailure(errno);
    newFile_.clear();
    syncFolder();
    return 0;
}

// Makes the rename itself durable; a folder that cannot be synced costs nothing but that.
void FileWriter::syncFolder() noexcept {
    const int folderFd =
        fileSystem_.open(splitPath(target_).folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd < 0) return;
    fileSystem_.fsync(folderFd);
    fileSystem_.close(folderFd);
}

void FileWriter::discard() noexcept {
    if (fd_ >= 0) fileSystem_.close(fd_);
    fd_ = -1;
    if (!writesInPlace()) fileSystem_.unlink(newFile_);
    newFile_.clear();
}

}  // namespace krombix
