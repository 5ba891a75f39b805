// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace krombix {

class FileSystem;

// Reads an open file line by line through a 512-byte buffer. A line ends at CR LF, CR or LF;
// character 26 ends the file; NUL bytes are dropped. Raises 62 when nothing but blanks is left,
// and 23 for a line of more than `kLongestLine` bytes before its end, so that a file that never
// ends (a sparse file of NULs, a /proc file that reads forever) is given up at once.
class LineReader {
public:
    static constexpr std::size_t kLongestLine = std::size_t{1} << 20;  // bytes, NULs counted

    LineReader(FileSystem& fileSystem, int fd) : fileSystem_(fileSystem), fd_(fd) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    std::string readLine();

private:
    int peekByte();  // -1 at the end of the file
    // How many bytes from the next one on, at most `most`, the buffer holds before one that
    // ends a line or the file or is dropped.
    std::size_t plainRun(std::size_t most) const;
    void fillBuffer();

    FileSystem& fileSystem_;
    int fd_;
    std::array<char, 512> buffer_{};
    std::size_t count_ = 0;   // bytes of the buffer already handed out
    std::size_t filled_ = 0;  // bytes that the last fill brought
    bool atEnd_ = false;
};

}  // namespace krombix
