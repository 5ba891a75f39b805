// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/file_writer.h"
#include "services/line_end.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

#include "services/failure.h"
#include "services/file_checks.h"
#include "services/file_identity.h"
#include "services/file_name.h"
#include "services/file_system.h"
#include "services/in_place_rewrite.h"
#include "services/os_error_mapping.h"
#include "services/temporary_files.h"
#include "services/write_target.h"

namespace krombix {

namespace {

constexpr int kNewFileAttempts = 100;
// The text goes out in whole buffers of this size, as the file's buffer would hand it over.
constexpr std::size_t kBufferSize = 512;

struct NewFile {
    int fd = -1;
    int systemError = 0;
    std::string path;
    struct stat info {};
};

// A fresh name is tried until one is free, so that no other file is ever opened by mistake; one
// that another process's clean-up took between its making and its lock is left to that clean-up.
NewFile createNewFile(FileSystem& fileSystem, const std::string& folder, mode_t mode) {
    NewFile made;
    for (int attempt = 0; attempt < kNewFileAttempts; ++attempt) {
        made.path = temporaryPath(folder);
        made.fd =
            fileSystem.open(made.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (made.fd >= 0 && holdTemporary(fileSystem, made.fd, made.info)) return made;
        if (made.fd >= 0) {
            fileSystem.close(made.fd);
            made.fd = -1;
            made.systemError = EEXIST;
            continue;
        }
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
// written, so that a read-only file is refused as such and not replaced by a rename. It must be
// the file that was looked at: one that became a link or another file since is refused.
int openTargetForWriting(FileSystem& fileSystem, const std::string& path,
                         const struct stat& found) {
    const int fd =
        fileSystem.open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0);
    if (fd < 0 && errno == ELOOP) raiseFailure(error::kPermissionDenied);
    if (fd < 0) raiseFailure(openingFailure(errno, FileAccess::writing));
    struct stat info {};
    if (fileSystem.fstat(fd, info) != 0 || !S_ISREG(info.st_mode)) {
        fileSystem.close(fd);
        raiseFailure(error::kDeviceUnavailable);
    }
    if (info.st_dev != found.st_dev || info.st_ino != found.st_ino) {
        fileSystem.close(fd);
        raiseFailure(error::kPermissionDenied);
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
                       std::string newFile, const struct stat& newInfo)
    : fileSystem_(fileSystem),
      target_(std::move(target)),
      targetFd_(targetFd),
      newFd_(newFd),
      newFile_(std::move(newFile)),
      newInfo_(newInfo) {}

std::unique_ptr<FileWriter> FileWriter::open(FileSystem& fileSystem, TemporaryCleanUp& cleanUp,
                                             const std::string& path) {
    WriteTarget target = findWriteTarget(fileSystem, path);
    const std::string folder = splitPath(target.path).folder;
    cleanUp.beforeFirstSaveInto(fileSystem, folder);
    if (!target.existing) {
        NewFile made = createNewFile(fileSystem, folder, 0666);
        if (made.fd < 0) {
            raiseForPath(fileSystem, target.path, made.systemError, FileAccess::writing);
        }
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, target.path, -1, made.fd, made.path, made.info));
    }
    const int targetFd = openTargetForWriting(fileSystem, target.path, *target.existing);
    // A rename would leave the file's other names with the old text.
    if (target.existing->st_nlink > 1) {
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, target.path, targetFd, -1, "", {}));
    }
    // Private while it is written; it becomes what the target is when it takes its place.
    NewFile made = createNewFile(fileSystem, folder, 0600);
    if (made.fd >= 0 || isRefusal(made.systemError)) {
        return std::unique_ptr<FileWriter>(
            new FileWriter(fileSystem, target.path, targetFd, made.fd, made.path, made.info));
    }
    fileSystem.close(targetFd);
    raiseForPath(fileSystem, target.path, made.systemError, FileAccess::writing);
}

void FileWriter::appendLines(std::span<const std::string_view> texts) {
    std::size_t size = text_.size();
    for (std::string_view text : texts) size += text.size() + kLineEnd.size();
    text_.reserve(size);
    for (std::string_view text : texts) {
        text_.append(text);
        text_.append(kLineEnd);
    }
}

void FileWriter::appendBytes(std::string_view bytes) {
    text_.append(bytes);
}

int FileWriter::writeDue() {
    if (text_.empty()) return 0;
    return writeUpTo((text_.size() - 1) / kBufferSize * kBufferSize);
}

int FileWriter::writeUpTo(std::size_t end) {
    if (writesInPlace() || end <= handedOver_) return 0;
    const int failed = writeAll(fileSystem_, newFd_, text_.data() + handedOver_, end - handedOver_);
    if (failed == 0) handedOver_ = end;
    return failed;
}

int FileWriter::commit() {
    if (!writesInPlace()) return commitNewFile();
    return writeInPlace();
}

// The new file is renamed while this process still holds it, so that no clean-up can take it
// for a stale one; it is on disk by then, so its close has nothing left to report.
int FileWriter::commitNewFile() {
    if (const int failed = writeUpTo(text_.size())) return failed;
    if (replacesTarget() && !canReplaceTarget()) {
        dropNewFile();
        return writeInPlace();
    }
    if (fileSystem_.fsync(newFd_) != 0) return transferFailure(errno);
    if (fileSystem_.rename(newFile_, target_) != 0) {
        const int systemError = errno;
        // A sticky folder refuses to let another user's file be replaced, but it may be written.
        if (!replacesTarget() || !isRefusal(systemError)) return transferFailure(systemError);
        dropNewFile();
        return writeInPlace();
    }
    newFile_.clear();
    fileSystem_.close(std::exchange(newFd_, -1));
    syncFolder();
    discard();
    return 0;
}

// Set last, since writing clears set-id bits; the target is looked at as it is now.
bool FileWriter::canReplaceTarget() {
    struct stat target {};
    if (fileSystem_.fstat(targetFd_, target) != 0 || target.st_nlink > 1) return false;
    return keepIdentity(fileSystem_, targetFd_, target, newFd_, newInfo_);
}

// The target is on disk by the time it is closed, whole, with the old text or the new.
int FileWriter::writeInPlace() {
    if (const int failed = rewriteInPlace(fileSystem_, targetFd_, target_, text_)) return failed;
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

// Removed while still held, so that a clean-up never meets it unheld.
void FileWriter::dropNewFile() noexcept {
    if (!newFile_.empty()) fileSystem_.unlink(newFile_);
    newFile_.clear();
    if (newFd_ >= 0) fileSystem_.close(newFd_);
    newFd_ = -1;
}

void FileWriter::discard() noexcept {
    dropNewFile();
    if (targetFd_ >= 0) fileSystem_.close(targetFd_);
    targetFd_ = -1;
}

}  // namespace krombix
