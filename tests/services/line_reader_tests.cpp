// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "services/file_system.h"
#include "services/text_file.h"

namespace krombix {
namespace {

// Checks how a line reader cuts bytes into lines, and that it gives up on a line past the limit
// even when the file behind it has no end. The first tests feed it bytes from memory through a
// replaced `read` and collect the line lengths and the failure that stopped the run. The later
// ones send real files through TextFiles over a file system that counts the bytes delivered, so
// that the amount read is held to a bound as well.
constexpr std::size_t kLimit = LineReader::kLongestLine;
// The file in memory ignores the descriptor it is given, so this number only has to be passed
// along; no file is opened under it.
constexpr int kMemoryFile = 1000;

// A file that gives `head` and then `tail` over and over, never ending when `tail` is set;
// it counts the bytes that the reader took.
class EndlessFile : public PosixFileSystem {
public:
    EndlessFile(std::string head, std::string tail)
        : head_(std::move(head)), tail_(std::move(tail)) {}
    // Fills the whole buffer while bytes remain. Once a head without a tail is used up it gives a
    // short count and then 0, which is how `read` reports the end of a file.
    ssize_t read(int, void* buffer, std::size_t size) override {
        auto* out = static_cast<char*>(buffer);
        std::size_t given = 0;
        while (given < size) {
            if (position_ < head_.size()) {
                out[given++] = head_[position_++];
            } else if (!tail_.empty()) {
                // The position runs on past the head, so the head's length comes off before
                // wrapping: with no head and the 7-byte tail "1 2 3\r\n", position 9 gives index
                // 2, the digit 2.
                out[given++] = tail_[(position_++ - head_.size()) % tail_.size()];
            } else {
                break;
            }
        }
        return static_cast<ssize_t>(given);
    }
    // Keeps a close of the made-up descriptor from reaching the system.
    int close(int) override { return 0; }
    std::size_t bytesRead() const { return position_; }

private:
    std::string head_, tail_;
    std::size_t position_ = 0;
};

// The lines read until the first failure, and that failure's number.
struct ReadOutcome {
    std::vector<std::size_t> lengths;
    // Stays 0 when the reading stopped because enough lines were taken.
    int failure = 0;
};

// The cap is what ends the loop on a file that never ends and never fails. A line that fails
// throws before its length is stored, so the lengths cover complete lines only.
ReadOutcome readUntilFailure(LineReader& reader, std::size_t mostLines = 300) {
    ReadOutcome outcome;
    try {
        while (outcome.lengths.size() < mostLines)
            outcome.lengths.push_back(reader.readLine().size());
    } catch (const Failure& failure) {
        outcome.failure = failure.number;
    }
    return outcome;
}

TEST(LineReader, ALineIsReadWholeUpToTheLimitAndALongerOneFailsWithLineBufferOverflow) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::size_t> lengths;
        int failure;
    };
    // NULs are dropped from the line but still counted: kLimit - 1 of them and a line end give a
    // line of length 0, while the same run followed by "xy" makes kLimit + 1 bytes and fails with
    // 23.
    const std::string nuls(kLimit - 1, '\0');
    // Finite files end in 62 once no line is left, so that number also shows that everything
    // before it was read. The mixed blanks and NULs need an explicit length of 4, as the string
    // would otherwise stop at its first NUL.
    const std::vector<Case> cases = {
        {"the end as the last byte of the limit",
         std::string(kLimit - 1, 'x') + "\r\n1\r\n",
         {kLimit - 1, 1},
         62},
        {"LF as the last byte of the limit", std::string(kLimit - 1, 'x') + "\n", {kLimit - 1}, 62},
        {"CR LF after a line of the limit", std::string(kLimit, 'x') + "\r\n1", {kLimit, 1}, 62},
        {"CR after a line of the limit", std::string(kLimit, 'x') + "\r", {kLimit}, 62},
        {"LF after a line of the limit", std::string(kLimit, 'x') + "\n", {kLimit}, 62},
        {"the end mark after a line of the limit", std::string(kLimit, 'x') + "\x1a", {kLimit}, 62},
        {"the file ending at the limit", std::string(kLimit, 'x'), {kLimit}, 62},
        {"one byte over the limit", std::string(kLimit + 1, 'x') + "\r\n", {}, 23},
        {"one byte over the limit at the file's end", std::string(kLimit + 1, 'x'), {}, 23},
        {"NULs count towards the limit", nuls + "\r\n" + nuls + "xy\r\n", {0}, 23},
        {"an earlier line fits, a later one does not",
         "1 2 3\r\n" + std::string(kLimit + 10, ' ') + "4 5 6\r\n",
         {5},
         23},
        {"NULs alone before the end are no line", std::string(1000, '\0'), {}, 62},
        {"blanks alone before the end are no line", "1 2 3\r\n   ", {5}, 62},
        {"blanks and NULs alone before the end are no line", std::string(" \0 \0", 4), {}, 62},
        {"blanks with their line end are a line", "   \r\n", {3}, 62},
        {"a tab is not a blank", " \t ", {3}, 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EndlessFile file(c.bytes, "");
        LineReader reader(file, kMemoryFile);
        const ReadOutcome outcome = readUntilFailure(reader);
        EXPECT_EQ(outcome.lengths, c.lengths);
        EXPECT_EQ(outcome.failure, c.failure);
    }
}

// 256 lines of a file that never ends take at most 256 lines' worth of the limit; a line that
// never ends is given up after the limit, whatever its bytes.
TEST(LineReader, AFileThatNeverEndsIsReadNoFurtherThanTheLimitAllows) {
    struct Case {
        const char* what;
        std::string tail;
        std::size_t lines;  // read as many as that, or until the failure
        int failure;
    };
    // The line just inside the limit is kLimit - 2 digits plus CR LF, exactly kLimit bytes. The
    // tails without a line end must fail on the very first line.
    const std::vector<Case> cases = {
        {"NULs", std::string(1, '\0'), 256, 23},
        {"blanks", " ", 256, 23},
        {"digits", "7", 256, 23},
        {"lines just inside the limit", std::string(kLimit - 2, '5') + "\r\n", 3, 0},
        {"short lines", "1 2 3\r\n", 256, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EndlessFile file("", c.tail);
        LineReader reader(file, kMemoryFile);
        const ReadOutcome outcome = readUntilFailure(reader, c.lines);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.lengths.size(), c.failure == 0 ? c.lines : 0);
        // A failed first line leaves no lengths, yet may have used up one limit, hence the minimum
        // of 1. Three full lines may take 3 * kLimit + 512 bytes.
        EXPECT_LE(file.bytesRead(),
                  std::max<std::size_t>(outcome.lengths.size(), 1) * kLimit + 512);
    }
}

class ReadingEndlessFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/krombix-line-reader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // With an error code the removal does not throw, so a leftover folder cannot fail a test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The failure that the first line of the file meets, and how many bytes were read.
    std::pair<int, std::size_t> firstLineOf(const std::string& path) {
        // The test keeps its own share of the file system, to read the count after TextFiles has
        // used it.
        auto counting = std::make_shared<CountingFileSystem>();
        TextFiles files(counting);
        int failure = 0;
        try {
            files.openForReading(1, path);
            files.readLine(1);
        } catch (const Failure& raised) {
            failure = raised.number;
        }
        return {failure, counting->bytesRead};
    }

    struct CountingFileSystem : PosixFileSystem {
        ssize_t read(int fd, void* buffer, std::size_t size) override {
            const ssize_t got = PosixFileSystem::read(fd, buffer, size);
            // An error is -1, which would wrap to a huge count if it were added.
            if (got > 0) bytesRead += static_cast<std::size_t>(got);
            return got;
        }
        std::size_t bytesRead = 0;
    };

    std::string folder_;
};

TEST_F(ReadingEndlessFiles, ASparseFileOfNulsFailsAfterTheLimitNotAtItsEnd) {
    const std::string path = folder_ + "/nuls.map";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Sets a length of 2 GiB without writing data; the hole reads as NULs. The shift is done in
    // off_t because 2 << 30 does not fit a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
    ::close(fd);

    const auto [failure, bytesRead] = firstLineOf(path);
    EXPECT_EQ(failure, error::kLineBufferOverflow);
    EXPECT_LE(bytesRead, kLimit + 512);
}

// A file of the process system that says it is empty and reads on for hundreds of gigabytes.
TEST_F(ReadingEndlessFiles, AProcFileThatReadsOnPastItsSizeIsBounded) {
    const std::string path = "/proc/self/pagemap";
    const int fd = ::open(path.c_str(), O_RDONLY);
    // Tried beforehand, so that a system which denies access skips the test instead of failing it.
    if (fd < 0) GTEST_SKIP() << path << " cannot be read here";
    ::close(fd);

    auto counting = std::make_shared<CountingFileSystem>();
    TextFiles files(counting);
    files.openForReading(1, path);
    int failure = 0;
    try {
        for (int line = 0; line < 256; ++line) files.readLine(1);
    } catch (const Failure& raised) {
        failure = raised.number;
    }
    // The contents differ from run to run, so 256 lines may be read or one may be too long;
    // running out of data would be wrong here.
    EXPECT_TRUE(failure == 0 || failure == error::kLineBufferOverflow) << failure;
    EXPECT_LE(counting->bytesRead, 256 * kLimit + 512);
}

}  // namespace
}  // namespace krombix
