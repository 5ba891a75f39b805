// SPDX-License-Identifier: GPL-2.0-or-later
// A save killed with SIGKILL at any moment leaves the file it was replacing whole.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "services/file_system.h"
#include "services/text_file.h"

namespace krombix {
namespace {

enum class PauseAt { SecondWrite, LastWrite, Sync, Rename };

// The step names the test.
void PrintTo(PauseAt at, std::ostream* out) {
    switch (at) {
        case PauseAt::SecondWrite:
            *out << "SecondWrite";
            return;
        case PauseAt::LastWrite:
            *out << "LastWrite";
            return;
        case PauseAt::Sync:
            *out << "Sync";
            return;
        case PauseAt::Rename:
            *out << "Rename";
            return;
    }
}

// Stops the save for good at one call, after telling the parent through a pipe that it got there.
class PausingFileSystem : public PosixFileSystem {
public:
    PausingFileSystem(PauseAt at, int signalFd) : at_(at), signalFd_(signalFd) {}

    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        ++writes_;
        if ((at_ == PauseAt::SecondWrite && writes_ == 2) ||
            (at_ == PauseAt::LastWrite && size < 512)) {
            // Half of this write reaches the file before the pause.
            PosixFileSystem::write(fd, bytes, size / 2);
            pauseForever();
        }
        return PosixFileSystem::write(fd, bytes, size);
    }
    int fsync(int fd) override {
        if (at_ == PauseAt::Sync) pauseForever();
        return PosixFileSystem::fsync(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        if (at_ == PauseAt::Rename) pauseForever();
        return PosixFileSystem::rename(from, to);
    }

private:
    [[noreturn]] void pauseForever() {
        const char ready = 'p';
        [[maybe_unused]] const ssize_t written = ::write(signalFd_, &ready, 1);
        for (;;) ::pause();
    }

    PauseAt at_;
    int signalFd_;
    int writes_ = 0;
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// 256 lines of a different palette than the one on disk, so that any mix of the two shows.
void saveNewPalette(TextFiles& files, const std::string& path) {
    files.openForWriting(1, path);
    for (int entry = 0; entry < 256; ++entry) files.writeLine(1, "255 255 255");
    files.close(1);
}

class SaveKillTest : public ::testing::TestWithParam<PauseAt> {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "krombix-kill-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        target_ = folder_ + "/palette.map";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Runs the save in a child that pauses where the parameter says, then kills it there.
    void killSaveWhilePaused() {
        int signal[2];
        ASSERT_EQ(::pipe(signal), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(signal[0]);
            try {
                TextFiles files(std::make_shared<PausingFileSystem>(GetParam(), signal[1]));
                saveNewPalette(files, target_);
            } catch (...) {
            }
            ::_exit(0);  // only reached when the pause never came
        }
        ::close(signal[1]);
        pollfd ready{signal[0], POLLIN, 0};
        const bool paused = ::poll(&ready, 1, 10000) == 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(signal[0]);
        ASSERT_TRUE(paused) << "the save never reached its pause";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    std::string folder_;
    std::string target_;
};

TEST_P(SaveKillTest, OldFileStaysWholeAndInPlace) {
    std::string old;
    for (int entry = 0; entry < 256; ++entry) old += std::to_string(entry) + " 0 7\r\n";
    { std::ofstream(target_, std::ios::binary) << old; }
    struct stat before {};
    ASSERT_EQ(::stat(target_.c_str(), &before), 0);

    killSaveWhilePaused();

    struct stat after {};
    ASSERT_EQ(::stat(target_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "another file took the old one's place";
    EXPECT_EQ(readBytes(target_), old);
}

TEST_P(SaveKillTest, NoPartFileAppearsUnderTheNewName) {
    killSaveWhilePaused();
    EXPECT_FALSE(std::filesystem::exists(target_));
}

// The killed save's new file would stay beside the palette for good.
TEST_P(SaveKillTest, TheNextSaveRemovesWhatTheKilledOneLeft) {
    killSaveWhilePaused();
    TextFiles files;
    saveNewPalette(files, target_);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"palette.map"});
}

INSTANTIATE_TEST_SUITE_P(Pauses, SaveKillTest,
                         ::testing::Values(PauseAt::SecondWrite, PauseAt::LastWrite, PauseAt::Sync,
                                           PauseAt::Rename));

}  // namespace
}  // namespace krombix
