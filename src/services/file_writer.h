#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace krombix {

class FileSystem;

// Writes a file through a 512-byte buffer without putting the file it replaces at risk: the
// text goes to a new file beside the target, which takes the target's place only once all of
// it is on disk. Where the folder takes no new file but the target is writable, the target
// itself is cut to length zero at the first write-out and rewritten.
class FileWriter {
public:
    // Raises the opening failures.
    static std::unique_ptr<FileWriter> open(FileSystem& fileSystem, const std::string& path);
    ~FileWriter() { discard(); }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Each gives 0, or the failure number of the system error that stopped it.
    [[nodiscard]] int writeLine(std::string_view text);
    [[nodiscard]] int commit();
    // Closes without committing: a new file is removed and the target is left as it stands.
    void discard() noexcept;

    int failure() const { return failure_; }
    void markFailed(int number) { failure_ = number; }

private:
    FileWriter(FileSystem& fileSystem, int fd, std::string target, std::string newFile,
               std::optional<mode_t> targetMode);
    [[nodiscard]] int put(char byte);
    [[nodiscard]] int writeOut();
    [[nodiscard]] int cutPendingTarget();
    [[nodiscard]] int replaceTarget();
    void syncFolder() noexcept;
    bool writesInPlace() const { return newFile_.empty(); }

    FileSystem& fileSystem_;
    int fd_;
    std::string target_;
    std::string newFile_;  // empty when writing in place
    std::optional<mode_t> targetMode_;
    std::array<char, 512> buffer_{};
    std::size_t count_ = 0;
    bool emptyPending_;
    int failure_ = 0;
};

}  // namespace krombix
