// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "services/task.h"
#include "services/temporary_files.h"

namespace krombix {

class FileSystem;

// Sequential text files by file number 1..255, with a 512-byte buffer each.
// File names are code page 437 texts; they become UTF-8 at the file system.
// Every operation raises its failure with `raiseFailure`.
class TextFiles {
public:
    TextFiles();
    explicit TextFiles(std::shared_ptr<FileSystem> fileSystem);  // a seam for fault tests
    ~TextFiles();
    TextFiles(const TextFiles&) = delete;
    TextFiles& operator=(const TextFiles&) = delete;

    void openForReading(int number, std::string_view name);
    // The new contents go to a file beside the target, which replaces it only at `close`; or,
    // where a new file cannot be what the target is, to the target itself, all of it at `close`.
    void openForWriting(int number, std::string_view name);
    void writeLine(int number, std::string_view text);  // the text, then CR LF
    // As `writeLine` for each text in turn, stopping at the first failure; the full buffers that
    // the texts fill go out together.
    void writeLines(int number, std::span<const std::string_view> texts);
    // The next line without its line end (CR LF, CR or LF); 62 past the last line.
    std::string readLine(int number);
    // Writes out what the buffer holds and closes; nothing for a number that is not open.
    void close(int number);
    // Closes after a failure: a file being written is dropped and its target left as it was.
    // Never raises.
    void closeAfterFailure(int number) noexcept;
    // The end-of-program step: every open file is closed.
    void closeAll() noexcept;
    // Over once what the files closed so far changed is kept: a close's work, on a file system
    // that keeps it later. Raises the failure of a change that could not be kept.
    Task<> changesKept();
    // Before `name` is opened: what it holds brought up to what is kept.
    Task<> upToDate(std::string name);
    bool isOpen(int number) const;

private:
    struct OpenFile;
    void requireFreeNumber(int number) const;
    OpenFile& openFile(int number);
    void raiseWriteFailure(int number, int failed);
    std::shared_ptr<FileSystem> fileSystem_;
    TemporaryCleanUp cleanUp_;
    std::unique_ptr<OpenFile> files_[256];
};

}  // namespace krombix
