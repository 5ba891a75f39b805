// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/file_writer.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

#include "services/failure.h"
#include "services/file_checks.h"
#include "services/file_identity.h"
#include "services/file_name.h"
#include "services/file_system.h"
#include "services/os_error_mapping.h"
#include "services/temporary_files.h"
#include "services/write_target.h"

namespace krombix {

namespace {

constexpr int kNewFileAttempts = 100;

struct NewFile {
    int fd = -1;
    int systemError = 0;
    std::string path;
};

// A fresh name is tried until one is free, so that no other file is ever opened by mistake.
NewFile createNewFile(FileSystem& fileSystem, const std::string& folder, mode_t mode) {
    NewFile made;
    for (int attempt = 0; attempt < kNewFileAttempts; ++attempt) {
        made.path = temporaryPath(folder);
        made.fd =
            fileSystem.open(made.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (made.fd >= 0) return made;
        made.systemError = errno;
        if (made.systemError != EEXIST && made.systemError != EINTR) break;
    }
    made.path.clear();
    return made;
}

bool isRefusal(int systemError) {
    return systemError == EACCES || systemError == EPERM;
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

int writeAll(FileSystem& fileSystem, int fd, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = fileSystem.write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return transferFailure(errno);
        // A write that takes nothing at all has found no room.
        if (wrote == 0) return error::kDiskFull;
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

}  // namespace

FileWriter::FileWriter(FileSystem& fileSystem, std::string target, int targetFd, int newFd,
                       std::string newFile)
    : fileSystem_(fileSystem),
      target_(std::move(target)),
      targetFd_(targetFd),
      newFd_(newFd),
      newFile_(std::move(newFile)) {}

std::unique_ptr<FileWriter> FileWriter::open(FileSystem& fileSystem, const std::string& path) {
    WriteTarget target = findWriteTarget(fileSystem, path);
    const std::string folder = splitPath(target.path).folder;
    removeStaleTemporaries(fileSystem, folder);
    if (!target.existing) {
        NewFile made = createNewFile(fileSystem, folder, 0666);
        if (made.fd < 0) {
            raiseForPath(fileSystem, target.path, made.systemError, FileAccess::writing);
        }
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, target.path, -1, made.fd, made.path));
    }
    const int targetFd = openTargetForWriting(fileSystem, target.path);
    // A rename would leave the file's other names with the old text.
    if (target.existing->st_nlink > 1) {
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, target.path, targetFd, -1, ""));
    }
    // Private while it is written; it becomes what the target is when it takes its place.
    NewFile made = createNewFile(fileSystem, folder, 0600);
    if (made.fd >= 0 || isRefusal(made.systemError)) {
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, target.path, targetFd, made.fd, made.path));
    }
    fileSystem.close(targetFd);
    raiseForPath(fileSystem, target.path, made.systemError, FileAccess::writing);
}

int FileWriter::writeLine(std::string_view text) {
    if (const int failed = writeBytes(text)) return failed;
    return writeBytes("\r\n");
}

int FileWriter::writeBytes(std::string_view bytes) {
    for (char byte : bytes) {
        if (const int failed = put(byte)) return failed;
    }
    return 0;
}

int FileWriter::put(char byte) {
    if (replacesTarget()) text_.push_back(byte);
    if (writesInPlace()) return 0;
    if (count_ == buffer_.size()) {
        if (const int failed = writeOut()) return failed;
    }
    buffer_[count_++] = byte;
    return 0;
}

int FileWriter::writeOut() {
    const int failed = writeAll(fileSystem_, newFd_, buffer_.data(), count_);
    if (failed == 0) count_ = 0;
    return failed;
}

int FileWriter::commit() {
    if (!writesInPlace()) return commitNewFile();
    return writeInPlace();
}

int FileWriter::commitNewFile() {
    if (const int failed = writeOut()) return failed;
    if (replacesTarget() && !canReplaceTarget()) {
        dropNewFile();
        return writeInPlace();
    }
    if (fileSystem_.fsync(newFd_) != 0) return transferFailure(errno);
    const int fd = std::exchange(newFd_, -1);
    if (fileSystem_.close(fd) != 0) return transferFailure(errno);
    if (fileSystem_.rename(newFile_, target_) != 0) {
        const int systemError = errno;
        // A sticky folder refuses to let another user's file be replaced, but it may be written.
        if (!replacesTarget() || !isRefusal(systemError)) return transferFailure(systemError);
        dropNewFile();
        return writeInPlace();
    }
    newFile_.clear();
    syncFolder();
    discard();
    return 0;
}

// Set last, since writing clears set-id bits; the target is looked at as it is now.
bool FileWriter::canReplaceTarget() {
    struct stat target {};
    if (fileSystem_.fstat(targetFd_, target) != 0 || target.st_nlink > 1) return false;
    return keepIdentity(fileSystem_, targetFd_, target, newFd_);
}

// The text goes down in one write from the start, so that a failure before it leaves the target
// as it was; a failure part-way through it cannot be undone.
int FileWriter::writeInPlace() {
    if (const int failed = writeAll(fileSystem_, targetFd_, text_.data(), text_.size())) {
        return failed;
    }
    if (fileSystem_.ftruncate(targetFd_, static_cast<off_t>(text_.size())) != 0) {
        return transferFailure(errno);
    }
    if (fileSystem_.fsync(targetFd_) != 0) return transferFailure(errno);
    const int fd = std::exchange(targetFd_, -1);
    if (fileSystem_.close(fd) != 0) return transferFailure(errno);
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

void FileWriter::dropNewFile() noexcept {
    if (newFd_ >= 0) fileSystem_.close(newFd_);
    newFd_ = -1;
    if (!newFile_.empty()) fileSystem_.unlink(newFile_);
    newFile_.clear();
}

void FileWriter::discard() noexcept {
    dropNewFile();
    if (targetFd_ >= 0) fileSystem_.close(targetFd_);
    targetFd_ = -1;
}

}  // namespace krombix
