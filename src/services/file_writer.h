// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace krombix {

class FileSystem;
class TemporaryCleanUp;

// Writes a file without putting the file it replaces at risk. The text goes out as a 512-byte
// buffer would hand it over (each full 512 bytes once another byte follows, the rest at commit)
// to a new file beside the target, which takes the target's place only once all of it is
// on disk and it has become what the target was: owner, group, mode bits, extended attributes.
// Where that cannot be (the folder takes no new file or refuses the rename, the target has other
// links, or what it is cannot be given to a new file), the target is rewritten in place at
// commit, with its old bytes held so that a failure puts them back (rewriteInPlace). Until then
// the target is not touched.
class FileWriter {
public:
    // Raises the opening failures.
    static std::unique_ptr<FileWriter> open(FileSystem& fileSystem, TemporaryCleanUp& cleanUp,
                                            const std::string& path);
    ~FileWriter() { discard(); }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Each text and its line end, kept until `writeDue` or `commit` hands them over.
    void appendLines(std::span<const std::string_view> texts);
    // The bytes as they are, kept the same way.
    void appendBytes(std::string_view bytes);
    // Each gives 0, or the failure number of the system error that stopped it.
    // Writes out, in one go, every full buffer that the lines appended so far have filled.
    [[nodiscard]] int writeDue();
    [[nodiscard]] int commit();
    // Closes without committing: a new file is removed and the target is left as it stands.
    void discard() noexcept;

    int failure() const { return failure_; }
    void markFailed(int number) { failure_ = number; }

private:
    FileWriter(FileSystem& fileSystem, std::string target, int targetFd, int newFd,
               std::string newFile, const struct stat& newInfo);
    [[nodiscard]] int writeUpTo(std::size_t end);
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
    std::string newFile_;         // empty when writing in place
    struct stat newInfo_;         // the new file as it was made
    std::string text_;            // all that was written
    std::size_t handedOver_ = 0;  // how much of it the new file holds
    int failure_ = 0;
};

}  // namespace krombix
