// SPDX-License-Identifier: GPL-2.0-or-later
// A file with two names is rewritten in place; whatever stops that rewrite, both names keep the
// old bytes, never a mixture of old and new.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "services/file_system.h"
#include "services/text_file.h"
#include "support/saving.h"

namespace krombix {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string lines(int count, const std::string& line) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += line + "\r\n";
    return bytes;
}

// Shorter and longer than the 1,792 bytes of a saved palette, so that both the part past the
// old end and the old tail cut off are put back.
const std::string kShortOld = lines(3, "1 2 3");
const std::string kLongOld = lines(300, "10 20 30");
const std::string kSaved = lines(256, "0 0 0");

// The real file system with one step of a rewrite failing once, as a disk that fills or
// faults would make it; what comes after the failure goes through.
class FailingDisk : public PosixFileSystem {
public:
    rlim_t sizeLimit = RLIM_INFINITY;
    int reserveError = 0;
    int writeError = 0;  // after `writeRoom` bytes
    std::size_t writeRoom = 0;
    int truncateError = 0;
    int fsyncError = 0;
    int readError = 0;  // only for the file at `readFaultPath`
    std::string readFaultPath;

    int open(const std::string& path, int flags, mode_t mode) override {
        const int fd = PosixFileSystem::open(path, flags, mode);
        if (path == readFaultPath && (flags & O_ACCMODE) == O_RDONLY) readFaultFd_ = fd;
        return fd;
    }
    int getrlimit(int resource, struct rlimit& limit) override {
        const int got = PosixFileSystem::getrlimit(resource, limit);
        if (resource == RLIMIT_FSIZE) limit.rlim_cur = sizeLimit;
        return got;
    }
    int fallocate(int fd, int mode, off_t offset, off_t length) override {
        if (reserveError != 0) return fail(reserveError);
        return PosixFileSystem::fallocate(fd, mode, offset, length);
    }
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        if (!limitWrite(size)) return fail(std::exchange(writeError, 0));
        return PosixFileSystem::write(fd, bytes, size);
    }
    ssize_t pwrite(int fd, const void* bytes, std::size_t size, off_t offset) override {
        if (!limitWrite(size)) return fail(std::exchange(writeError, 0));
        return PosixFileSystem::pwrite(fd, bytes, size, offset);
    }
    int ftruncate(int fd, off_t length) override {
        if (truncateError != 0) return fail(std::exchange(truncateError, 0));
        return PosixFileSystem::ftruncate(fd, length);
    }
    int fsync(int fd) override {
        if (fsyncError != 0) return fail(std::exchange(fsyncError, 0));
        return PosixFileSystem::fsync(fd);
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override {
        if (readError != 0 && fd == readFaultFd_) return fail(std::exchange(readError, 0));
        return PosixFileSystem::read(fd, buffer, size);
    }

private:
    int readFaultFd_ = -1;
    static int fail(int error) {
        errno = error;
        return -1;
    }
    // Cuts the write down to the room left; false once there is none.
    bool limitWrite(std::size_t& size) {
        if (writeError == 0) return true;
        if (writeRoom == 0) return false;
        size = std::min(size, writeRoom);
        writeRoom -= size;
        return true;
    }
};

class InPlaceRewrite : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "krombix-in-place-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        target_ = folder_ + "/pal.map";
        otherName_ = folder_ + "/other.map";
    }
    void TearDown() override {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        fs::remove_all(folder_);
    }

    void makeLinkedOldFile(const std::string& old) {
        fs::remove(target_);
        fs::remove(otherName_);
        writeBytes(target_, old);
        ASSERT_EQ(::link(target_.c_str(), otherName_.c_str()), 0);
    }
    // Compared whole, since a mixture of two palettes prints as thousands of lines.
    void expectOldFileWhole(const std::string& old) {
        EXPECT_TRUE(readBytes(target_) == old) << "pal.map is not the old file";
        EXPECT_TRUE(readBytes(otherName_) == old) << "other.map is not the old file";
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        EXPECT_EQ(names, (std::set<std::string>{"other.map", "pal.map"}));
    }

    std::string folder_;
    std::string target_;
    std::string otherName_;
    bool mounted_ = false;
};

TEST_F(InPlaceRewrite, AFailureAtAnyStageLeavesTheOldBytesUnderBothNames) {
    struct Case {
        const char* stage;
        std::function<void(FailingDisk&)> fault;
        int expected;
    };
    const std::vector<Case> cases = {
        {"the file-size limit below the new size", [](auto& d) { d.sizeLimit = 1024; },
         error::kDiskFull},
        {"no room to reserve", [](auto& d) { d.reserveError = ENOSPC; }, error::kDiskFull},
        {"no reserving here, and the disk full as the file grows",
         [](auto& d) {
             d.reserveError = EOPNOTSUPP;
             d.writeError = ENOSPC;
             d.writeRoom = 10;
         },
         error::kDiskFull},
        {"the disk full part-way all the same",
         [](auto& d) {
             d.writeError = ENOSPC;
             d.writeRoom = 1000;
         },
         error::kDiskFull},
        {"a write fault part-way",
         [](auto& d) {
             d.writeError = EIO;
             d.writeRoom = 1024;
         },
         error::kDeviceIoError},
        {"the cut to the new length failing", [](auto& d) { d.truncateError = EIO; },
         error::kDeviceIoError},
        {"the flush failing", [](auto& d) { d.fsyncError = EIO; }, error::kDeviceIoError},
        {"no room found at the flush", [](auto& d) { d.fsyncError = ENOSPC; }, error::kDiskFull},
        {"the old bytes unreadable",
         [this](auto& d) {
             d.readError = EIO;
             d.readFaultPath = target_;
         },
         error::kDeviceIoError},
    };
    for (const std::string& old : {kShortOld, kLongOld}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.stage) +
                         (old == kShortOld ? ", old file shorter" : ", old file longer"));
            makeLinkedOldFile(old);
            auto disk = std::make_shared<FailingDisk>();
            c.fault(*disk);
            TextFiles files(disk);

            EXPECT_EQ(testing::saveBlackPalette(files, target_), c.expected);

            EXPECT_FALSE(files.isOpen(1));
            expectOldFileWhole(old);
            *disk = FailingDisk{};
            ASSERT_EQ(testing::saveBlackPalette(files, target_), 0);
            EXPECT_TRUE(readBytes(otherName_) == kSaved);
        }
    }
}

// The real limit, with SIGXFSZ ignored as the programs ignore it, in a child that alone has it.
TEST_F(InPlaceRewrite, TheFileSizeLimitIsMetBeforeTheFirstByte) {
    makeLinkedOldFile(kShortOld);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit { 1024, 1024 };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(255);
        ::_exit(testing::saveBlackPalette(target_));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), error::kDiskFull);
    expectOldFileWhole(kShortOld);
}

TEST_F(InPlaceRewrite, AFullDiskIsMetBeforeTheFirstByte) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted_) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    makeLinkedOldFile(kLongOld);
    TextFiles files;

    // Twice the disk: no part of it can fit.
    const int failed = testing::failureOf([&] {
        files.openForWriting(1, target_);
        for (int line = 0; line < 20000; ++line) files.writeLine(1, "0 0 0");
        files.close(1);
    });
    files.closeAfterFailure(1);

    EXPECT_EQ(failed, error::kDiskFull);
    expectOldFileWhole(kLongOld);
    ASSERT_EQ(testing::saveBlackPalette(files, target_), 0);
    EXPECT_TRUE(readBytes(otherName_) == kSaved);
}

// Its old bytes cannot be held, so no failure part-way could put them back.
TEST_F(InPlaceRewrite, AFileThatMayBeWrittenButNotReadIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "becoming the user nobody needs root";
    constexpr uid_t kNobody = 65534;
    makeLinkedOldFile(kShortOld);
    ASSERT_EQ(::chown(target_.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(target_.c_str(), 0200), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(255);
        ::_exit(testing::saveBlackPalette(target_));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 255) GTEST_SKIP() << "cannot become the user nobody here";
    EXPECT_EQ(WEXITSTATUS(status), error::kPathFileAccessError);
    expectOldFileWhole(kShortOld);
}

}  // namespace
}  // namespace krombix
