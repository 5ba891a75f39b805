// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "state/palette_store.h"
#include "support/scenario.h"

namespace krombix::testing {
namespace {

constexpr int kLoad = 7;
constexpr int kSave = 8;
const char* kWriteFailure = "UNABLE TO WRITE FILE TO DISK - HIT ANY KEY";
const char* kReadFailure = "UNABLE TO READ FILE FROM DISK - HIT ANY KEY";

EditorSetup colouredEntryZero() {
    return [](PaletteStore& store) {
        store.working.red[0] = 12;
        store.working.green[0] = 34;
        store.working.blue[0] = 56;
    };
}

struct Outcome {
    std::string message;
    std::string entryZero;
    std::string name;
    std::size_t tones;
};

// Runs one command on a name, then reads the message, dismisses it, and reads the panels.
Outcome runFailing(int item, const std::string& name) {
    Scenario showing;
    showing.select(item).enter().type(name + "\r").run(colouredEntryZero());
    Scenario after;
    after.select(item).enter().type(name + "\r").type("k").run(colouredEntryZero());
    EXPECT_EQ(after.text(16, 3, 60), std::string(58, ' ')) << "the long clear";
    std::string message = showing.text(16, 15, 57);
    message.erase(message.find_last_not_of(' ') + 1);
    return {message, after.text(10, 56, 69), after.text(12, 27, 38),
            showing.machine().tones().size()};
}

TEST(FileFailures, EachFailureShowsItsMessageAndLeavesTablesAndNameAlone) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    std::filesystem::create_directory(folder.file("folder.map"));
    struct Case {
        const char* what;
        int item;
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", kLoad, "missing.map", kReadFailure},
        {"missing folder (load)", kLoad, "nowhere/p.map", kReadFailure},
        {"missing folder (save)", kSave, "nowhere/p.map", kWriteFailure},
        {"a directory (load)", kLoad, "folder.map", kReadFailure},
        {"a directory (save)", kSave, "folder.map", kWriteFailure},
        {"a device (load)", kLoad, "/dev/zero", kReadFailure},
        {"a device (save)", kSave, "/dev/null", kWriteFailure},
        {"a wildcard", kSave, "p*.map", kWriteFailure},
    };
    for (const Case& c : cases) {
        Outcome outcome = runFailing(c.item, c.name);
        EXPECT_EQ(outcome.message, c.message) << c.what;
        EXPECT_EQ(outcome.entryZero, " 12  34  56   ") << c.what;
        EXPECT_EQ(outcome.name, "NONE        ") << c.what;
        EXPECT_EQ(outcome.tones, 3u) << c.what << ": only the failure tones";
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("p*.map")));
}

TEST(FileFailures, ASecondSaveAfterAFailedOneWritesItsFile) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    std::filesystem::create_directory(folder.file("sub"));
    Scenario scenario;
    scenario.select(kSave).enter().type("nowhere/p.map\r").type(" ");
    scenario.enter().type("sub/good.map\r").run();
    EXPECT_EQ(scenario.text(12, 27, 38), "SUB/GOOD.MAP") << "the name, upper-cased";
    EXPECT_EQ(readFileBytes(folder.file("sub/good.map")).size(), 256u * 7);
}

TEST(FileFailures, TheLoopGoesOnAfterTheRecoveryOfAFailedLoad) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    Scenario scenario;
    scenario.select(kSave).enter().type("good.map\r");
    scenario.left().enter().type("missing.map\r").type(" ").left(6).up().run();
    EXPECT_FALSE(scenario.ended());
    EXPECT_EQ(scenario.text(10, 56, 69), " 4  0  0      ");
}

TEST(FileFailures, AFailureInTheLoopAfterALoadGoesToTheReadHandler) {
    // -32768 shows as level -8096, which overflows when Up on green writes red back.
    TemporaryFolder folder;
    InFolder inFolder(folder);
    std::string bytes = "-32768 0 0\r\n";
    for (int i = 1; i < 256; ++i) bytes += "0 0 0\r\n";
    writeFileBytes(folder.file("low.map"), bytes);
    Scenario scenario;
    scenario.select(kLoad).enter().type("low.map\r").left(5).up().run();
    EXPECT_EQ(scenario.text(16, 15, 57), kReadFailure);
    Scenario after;
    after.select(kLoad).enter().type("low.map\r").left(5).up().type(" ").run();
    EXPECT_FALSE(after.ended());
    EXPECT_EQ(after.text(10, 56, 69), "-32768  0  0  ") << "nothing was written";
}

// Root may read and write any file, so permission cases run in a child that gives root up.
// The child reports through its exit status: 0 when every check held.
template <typename Checks>
void runWithoutRoot(Checks checks) {
    if (::geteuid() != 0) {
        ASSERT_TRUE(checks());
        return;
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool gaveUpRoot = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(!gaveUpRoot ? 2 : checks() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot run as the user nobody here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a check failed as the user nobody";
}

TEST(FileFailures, PermissionRefusalsShowTheMessageAndKeepTheOldFile) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    ::chmod(folder.path().c_str(), 0777);
    std::string unreadable = folder.file("secret.map");
    std::string readOnly = folder.file("kept.map");
    std::string old = "1 2 3\r\n";
    writeFileBytes(unreadable, old);
    writeFileBytes(readOnly, old);
    ::chmod(unreadable.c_str(), 0200);
    ::chmod(readOnly.c_str(), 0444);
    runWithoutRoot([&] {
        Outcome load = runFailing(kLoad, "secret.map");
        Outcome save = runFailing(kSave, "kept.map");
        return load.message == kReadFailure && save.message == kWriteFailure &&
               load.entryZero == " 12  34  56   " && save.name == "NONE        " &&
               readFileBytes(readOnly) == old;
    });
    EXPECT_EQ(readFileBytes(readOnly), old);
}

// Root saves over a name in a shared folder that another user has turned into a link to a file
// of root's own: the message, and neither that file nor any other written or made.
TEST(FileFailures, ALinkThatAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root";
    TemporaryFolder folder;
    InFolder inFolder(folder);
    ::chmod(folder.path().c_str(), 01777);
    std::filesystem::create_directory(folder.file("victim"));
    ::chmod(folder.file("victim").c_str(), 0700);
    const std::string secret = "root only\n";
    writeFileBytes(folder.file("victim/secret"), secret);
    ::chmod(folder.file("victim/secret").c_str(), 0600);
    for (const char* name : {"pal.map", "new.map"}) {
        const std::string link = folder.file(name);
        ASSERT_EQ(::symlink(name == std::string("pal.map") ? "victim/secret" : "victim/created",
                            link.c_str()),
                  0);
        ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
        EXPECT_EQ(runFailing(kSave, name).message, kWriteFailure) << name;
    }
    EXPECT_EQ(readFileBytes(folder.file("victim/secret")), secret);
    EXPECT_FALSE(std::filesystem::exists(folder.file("victim/created")));
    std::size_t names = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++names;
    }
    EXPECT_EQ(names, 3u) << "a new file was left beside the links";
}

// A small file system of its own, so that a save can run out of room.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
        if (::mount("krombix-test", folder_.path().c_str(), "tmpfs", 0, "size=8k") != 0) {
            GTEST_SKIP() << "this machine refuses to mount a tmpfs: " << std::strerror(errno);
        }
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount(folder_.path().c_str());
    }
    TemporaryFolder folder_;
    bool mounted_ = false;
};

TEST_F(FullDisk, AFailedSaveLeavesTheOldFileAsItWas) {
    InFolder inFolder(folder_);
    std::string target = folder_.file("old.map");
    std::string old(256 * 7, 'x');
    writeFileBytes(target, old);
    writeFileBytes(folder_.file("filler"), std::string(4096 - 1, 'f'));
    Scenario scenario;
    scenario.select(kSave).enter().type("old.map\r").run([](PaletteStore& store) {
        store.working.red.fill(255);
        store.working.green.fill(255);
        store.working.blue.fill(255);
    });
    EXPECT_EQ(scenario.text(16, 15, 56), kWriteFailure);
    EXPECT_EQ(readFileBytes(target), old);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
        ++files;
    }
    EXPECT_EQ(files, 2u) << "the new file was removed";
}

}  // namespace
}  // namespace krombix::testing
