// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/text_file.h"

#include <fcntl.h>

#include <cerrno>

#include "services/failure.h"
#include "services/file_checks.h"
#include "services/file_name.h"
#include "services/file_system.h"
#include "services/file_writer.h"
#include "services/line_reader.h"
#include "services/os_error_mapping.h"

namespace krombix {

struct TextFiles::OpenFile {
    std::unique_ptr<LineReader> reader;
    std::unique_ptr<FileWriter> writer;
};

namespace {

constexpr int kLowestNumber = 1;
constexpr int kHighestNumber = 255;

bool isFileNumber(int number) {
    return number >= kLowestNumber && number <= kHighestNumber;
}

// The failures that leave a file closed behind them, with its new contents gone.
bool closesTheFile(int number) {
    return number == error::kDiskFull;
}
bool closesTheFileAtClose(int number) {
    return number == error::kDiskFull || number == error::kPermissionDenied ||
           number == error::kPathFileAccessError;
}

// Opens without waiting on a FIFO that appeared since the check; fstat then refuses it.
int openForReadingChecked(FileSystem& fileSystem, const std::string& path) {
    const int fd = fileSystem.open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) raiseForPath(fileSystem, path, errno, FileAccess::reading);
    struct stat info {};
    if (fileSystem.fstat(fd, info) != 0 || !S_ISREG(info.st_mode)) {
        fileSystem.close(fd);
        raiseFailure(error::kDeviceUnavailable);
    }
    return fd;
}

}  // namespace

TextFiles::TextFiles() : TextFiles(std::make_shared<PosixFileSystem>()) {}

TextFiles::TextFiles(std::shared_ptr<FileSystem> fileSystem) : fileSystem_(std::move(fileSystem)) {}

// Whatever is still being written is dropped: only a close commits a new file.
TextFiles::~TextFiles() {
    for (int number = kLowestNumber; number <= kHighestNumber; ++number) {
        closeAfterFailure(number);
    }
}

void TextFiles::requireFreeNumber(int number) const {
    if (!isFileNumber(number)) raiseFailure(error::kBadFileNameOrNumber);
    if (files_[number]) raiseFailure(error::kFileAlreadyOpen);
}

TextFiles::OpenFile& TextFiles::openFile(int number) {
    if (!isOpen(number)) raiseFailure(error::kBadFileNameOrNumber);
    return *files_[number];
}

void TextFiles::openForReading(int number, std::string_view name) {
    const std::string path = fileSystem_->pathForReading(toSystemPath(name));
    requireFreeNumber(number);
    struct stat info {};
    if (fileSystem_->stat(path, info) != 0) {
        raiseForPath(*fileSystem_, path, errno, FileAccess::reading);
    }
    requireRegularFile(info);
    const int fd = openForReadingChecked(*fileSystem_, path);
    auto file = std::make_unique<OpenFile>();
    file->reader = std::make_unique<LineReader>(*fileSystem_, fd);
    files_[number] = std::move(file);
}

void TextFiles::openForWriting(int number, std::string_view name) {
    const std::string path = fileSystem_->pathForWriting(toSystemPath(name));
    requireFreeNumber(number);
    auto file = std::make_unique<OpenFile>();
    file->writer = FileWriter::open(*fileSystem_, cleanUp_, path);
    files_[number] = std::move(file);
}

void TextFiles::writeLine(int number, std::string_view text) {
    writeLines(number, std::span<const std::string_view>(&text, 1));
}

void TextFiles::writeLines(int number, std::span<const std::string_view> texts) {
    OpenFile& file = openFile(number);
    if (!file.writer) raiseFailure(error::kBadFileMode);
    FileWriter& writer = *file.writer;
    if (writer.failure() != 0) raiseFailure(writer.failure());
    writer.appendLines(texts);
    if (const int failed = writer.writeDue()) raiseWriteFailure(number, failed);
}

void TextFiles::raiseWriteFailure(int number, int failed) {
    if (closesTheFile(failed)) {
        files_[number].reset();
    } else {
        files_[number]->writer->markFailed(failed);
    }
    raiseFailure(failed);
}

std::string TextFiles::readLine(int number) {
    OpenFile& file = openFile(number);
    if (!file.reader) raiseFailure(error::kInputPastEndOfFile);
    return file.reader->readLine();
}

void TextFiles::close(int number) {
    if (!isOpen(number)) return;
    OpenFile& file = *files_[number];
    if (!file.writer) {
        files_[number].reset();
        return;
    }
    FileWriter& writer = *file.writer;
    // A file that failed is never committed: its target keeps what it held.
    int failed = writer.failure();
    if (failed == 0) failed = writer.commit();
    if (failed == 0 || writer.failure() != 0 || closesTheFileAtClose(failed)) {
        files_[number].reset();
    } else {
        writer.markFailed(failed);
    }
    if (failed != 0) raiseFailure(failed);
}

Task<> TextFiles::changesKept() {
    const int systemError = co_await fileSystem_->changesKept();
    if (systemError != 0) raiseFailure(transferFailure(systemError));
}

Task<> TextFiles::upToDate(std::string name) {
    const std::string path = toSystemPath(name);
    co_await fileSystem_->upToDate(path);
}

void TextFiles::closeAfterFailure(int number) noexcept {
    if (isOpen(number)) files_[number].reset();
}

void TextFiles::closeAll() noexcept {
    for (int number = kLowestNumber; number <= kHighestNumber; ++number) {
        try {
            close(number);
        } catch (...) {
            closeAfterFailure(number);
        }
    }
}

bool TextFiles::isOpen(int number) const {
    return isFileNumber(number) && files_[number];
}

}  // namespace krombix
