// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace krombix {

class FileSystem;

// Writes a file without putting the file it replaces at risk. The text goes through a 512-byte
// buffer to a new file beside the target, which takes the target's place only once all of it is
// on disk and it has become what the target was: owner, group, mode bits, extended attributes.
// Where that cannot be (the folder takes no new file or refuses the rename, the target has other
// links, or what it is cannot be given to a new file), the target is rewritten in place at
// commit: its whole text in one go, then cut to that length and flushed. Until then the target
// is not touched.
class FileWriter {
public:
    // Raises the opening failures.
    static std::unique_ptr<FileWriter> open(FileSystem& fileSystem, const std::string& path);
    ~FileWriter() { discard(); }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Each gives 0, or the failure number of the system error that stopped it.
    [[nodiscard]] int writeLine(std::string_view text);  // the text, then CR LF
    [[nodiscard]] int writeBytes(std::string_view bytes);
    [[nodiscard]] int commit();
    // Closes without committing: a new file is removed and the target is left as it stands.
    void discard() noexcept;

    int failure() const { return failure_; }
    void markFailed(int number) { failure_ = number; }

private:
    FileWriter(FileSystem& fileSystem, std::string target, int targetFd, int newFd,
               std::string newFile);
    [[nodiscard]] int put(char byte);
    [[nodiscard]] int writeOut();
    [[nodiscard]] int commitNewFile();
    [[nodiscard]] int writeInPlace();
    [[nodiscard]] bool canReplaceTarget();
    void dropNewFile() noexcept;
    void syncFolder() noexcept;
    bool writesInPlace() const { return newFile_.empty(); }
    bool replacesTarget() const { return targetFd_ >= 0; }

    FileSystem& fileSystem_;
    std::string target_;
    int targetFd_;  // the target, open for writing, when there is one
    int newFd_;
    std::string newFile_;  // empty when writing in place
    std::string text_;     // all that was written, kept while there is a target to write in place
    std::array<char, 512> buffer_{};
    std::size_t count_ = 0;
    int failure_ = 0;
};

}  // namespace krombix
