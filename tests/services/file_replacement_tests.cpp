// SPDX-License-Identifier: GPL-2.0-or-later
// Saving over a file on the real file system keeps what the file is, and never leaves half of it.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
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

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string palette(const std::string& line) {
    std::string bytes;
    for (int entry = 0; entry < 256; ++entry) bytes += line + "\r\n";
    return bytes;
}
const std::string kOld = palette("1 2 3");
const std::string kNew = palette("0 0 0");

// Saves the new palette as the program does; the failure number, 0 when it landed.
int save(TextFiles& files, const std::string& path) {
    return testing::saveBlackPalette(files, path);
}
int save(const std::string& path) {
    return testing::saveBlackPalette(path);
}

// What a file is, apart from its contents.
struct Identity {
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    std::map<std::string, std::string> attributes;  // the POSIX ACL among them
};

Identity identityOf(const std::string& path) {
    Identity identity;
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    identity.inode = info.st_ino;
    identity.owner = info.st_uid;
    identity.group = info.st_gid;
    identity.mode = info.st_mode & 07777;
    identity.links = info.st_nlink;
    char names[4096];
    const ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t length = ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
        identity.attributes[name] = std::string(value, static_cast<std::size_t>(length));
    }
    return identity;
}

bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class FileReplacement : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "krombix-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        target_ = folder_ + "/pal.map";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string folder_;
    std::string target_;
};

// Each case prepares the old file; a save over it must keep every part of what it is.
TEST_F(FileReplacement, ASaveKeepsOwnerModeAttributesAclAndLinks) {
    struct Case {
        const char* whatTheUserWouldLose;
        std::function<bool(const std::string&)> prepare;  // false: not possible here
        bool sameFile;                                    // written in place
    };
    const bool root = ::geteuid() == 0;
    const std::vector<Case> cases = {
        {"another user's file becoming root's",
         [&](const std::string& path) {
             return root && ::chown(path.c_str(), kNobody, kNoGroup) == 0;
         },
         false},
        {"the set-group-id and sticky bits",
         [](const std::string& path) { return ::chmod(path.c_str(), 03640) == 0; }, false},
        {"an extended attribute",
         [](const std::string& path) {
             return ::setxattr(path.c_str(), "user.origin", "scanner", 7, 0) == 0;
         },
         false},
        {"the POSIX ACL",
         [](const std::string& path) {
             return run("setfacl -m u:nobody:rw,g:nogroup:r '" + path + "'");
         },
         false},
        {"the other name of a hard link keeping the old palette",
         [](const std::string& path) { return ::link(path.c_str(), (path + ".2").c_str()) == 0; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whatTheUserWouldLose);
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        writeBytes(target_, kOld);
        ::chmod(target_.c_str(), 0640);
        if (!c.prepare(target_)) {
            std::cout << "not possible here, left out: " << c.whatTheUserWouldLose << "\n";
            continue;
        }
        const Identity before = identityOf(target_);
        const std::set<std::string> names = listing();

        ASSERT_EQ(save(target_), 0);

        const Identity after = identityOf(target_);
        EXPECT_EQ(readBytes(target_), kNew);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.links, before.links);
        EXPECT_EQ(after.attributes, before.attributes);
        EXPECT_EQ(after.inode == before.inode, c.sameFile);
        EXPECT_EQ(listing(), names);
        if (before.links > 1) {
            EXPECT_EQ(readBytes(target_ + ".2"), kNew);
        }
    }
}

// A folder's default ACL would otherwise come with the new file.
TEST_F(FileReplacement, TheNewFileTakesNoAclThatTheOldOneLacked) {
    if (!run("setfacl -d -m u:nobody:rwx '" + folder_ + "'")) GTEST_SKIP() << "no ACL here";
    writeBytes(target_, kOld);
    ::chmod(target_.c_str(), 0600);
    run("setfacl -b '" + target_ + "'");
    const Identity before = identityOf(target_);
    ASSERT_EQ(save(target_), 0);
    EXPECT_EQ(identityOf(target_).attributes, before.attributes);
    EXPECT_EQ(identityOf(target_).mode, 0600u);
}

// Runs the check in a child that has become the user nobody; skips where it cannot.
void asNobody(const std::function<bool()>& check) {
    if (::geteuid() != 0) GTEST_SKIP() << "becoming the user nobody needs root";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become the user nobody here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed as the user nobody";
}

// Where no new file can take the old one's place as what it is, the old one is rewritten.
TEST_F(FileReplacement, WhereARenameCannotKeepTheFileItIsWrittenInPlace) {
    struct Case {
        const char* whatTheUserWouldLose;
        mode_t folderMode;
        uid_t owner;
        mode_t fileMode;
    };
    const Case cases[] = {
        // The user's own file in a folder that takes no new file: cut off at 1,536 bytes once.
        {"the old palette, to a save cut off in place", 0755, kNobody, 0644},
        // A file that the user may write, of another user in a shared folder: refused once.
        {"the save itself, in a sticky folder", 01777, 0, 0666},
        // A file that the user may write but not give away: a rename made it the user's.
        {"the owner of a shared file", 0777, 0, 0666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whatTheUserWouldLose);
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        writeBytes(target_, kOld);
        ASSERT_EQ(::chown(target_.c_str(), c.owner, c.owner == 0 ? 0 : kNoGroup), 0);
        ASSERT_EQ(::chmod(target_.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), c.folderMode), 0);
        const Identity before = identityOf(target_);

        // All 256 lines written, then abandoned: the old file must not have been touched yet.
        asNobody([&] {
            TextFiles files;
            files.openForWriting(1, target_);
            for (int entry = 0; entry < 256; ++entry) files.writeLine(1, "0 0 0");
            files.closeAfterFailure(1);
            return readBytes(target_) == kOld && save(target_) == 0;
        });

        const Identity after = identityOf(target_);
        EXPECT_EQ(readBytes(target_), kNew);
        EXPECT_EQ(after.inode, before.inode);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(listing(), std::set<std::string>{"pal.map"});
    }
}

// The real file system with one step of giving a new file what the old one is refused.
class RefusingFileSystem : public PosixFileSystem {
public:
    enum class Refuse { Owner, Attribute, SetGroupId, Rename };
    static const char* nameOf(Refuse refuse) {
        switch (refuse) {
            case Refuse::Owner:
                return "the owner cannot be given";
            case Refuse::Attribute:
                return "an attribute cannot be given";
            case Refuse::SetGroupId:
                return "the set-group-id bit is dropped";
            case Refuse::Rename:
                return "the folder refuses the rename";
        }
        return "";
    }
    explicit RefusingFileSystem(Refuse refuse) : refuse_(refuse) {}

    int fchown(int fd, uid_t owner, gid_t group) override {
        if (refuse_ == Refuse::Owner) return fail(EPERM);
        return PosixFileSystem::fchown(fd, owner, group);
    }
    int setAttribute(int fd, const std::string& name, const std::string& value) override {
        if (refuse_ == Refuse::Attribute) return fail(EPERM);
        return PosixFileSystem::setAttribute(fd, name, value);
    }
    // As the system does for a user outside the file's group: the bit goes, silently.
    int fchmod(int fd, mode_t mode) override {
        if (refuse_ == Refuse::SetGroupId) mode &= ~static_cast<mode_t>(S_ISGID);
        return PosixFileSystem::fchmod(fd, mode);
    }
    int rename(const std::string& from, const std::string& to) override {
        if (refuse_ == Refuse::Rename) return fail(EPERM);
        return PosixFileSystem::rename(from, to);
    }

private:
    static int fail(int error) {
        errno = error;
        return -1;
    }
    Refuse refuse_;
};

TEST_F(FileReplacement, WhatCannotBeGivenToANewFileIsKeptByWritingInPlace) {
    using Refuse = RefusingFileSystem::Refuse;
    for (Refuse refuse : {Refuse::Owner, Refuse::Attribute, Refuse::SetGroupId, Refuse::Rename}) {
        SCOPED_TRACE(RefusingFileSystem::nameOf(refuse));
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        writeBytes(target_, kOld + kOld);  // longer than the new text: cut to its length
        ASSERT_EQ(::chmod(target_.c_str(), 02640), 0);
        if (refuse == Refuse::Owner && ::geteuid() == 0) {
            ASSERT_EQ(::chown(target_.c_str(), kNobody, kNoGroup), 0);
        }
        if (refuse == Refuse::Attribute) {
            ASSERT_EQ(::setxattr(target_.c_str(), "user.origin", "scanner", 7, 0), 0);
        }
        const Identity before = identityOf(target_);
        TextFiles files(std::make_shared<RefusingFileSystem>(refuse));

        ASSERT_EQ(save(files, target_), 0);

        const Identity after = identityOf(target_);
        EXPECT_EQ(readBytes(target_), kNew);
        EXPECT_EQ(after.inode, before.inode);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.attributes, before.attributes);
        EXPECT_EQ(listing(), std::set<std::string>{"pal.map"});
    }
}

pid_t deadProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

long highestPid() {
    long pid = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pid;
    return pid > 0 ? pid : 4194304;
}

// Holds a file as a save in progress does: open, with an open-file-description lock on it.
class HeldFile {
public:
    explicit HeldFile(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
    }
    ~HeldFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// A save killed (or a machine that lost power) left its new file behind; nothing else that a
// shared folder may hold under a like name is touched.
TEST_F(FileReplacement, TheCleanUpRemovesOnlyTheUsersOwnTemporariesThatNoSaveHolds) {
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
    }
    const auto name = [](const std::string& pid, const std::string& digits = "0123456789abcdef") {
        return ".krombix-" + pid + "-" + digits + ".tmp";
    };
    const std::string dead = std::to_string(deadProcess());
    struct Case {
        const char* what;
        std::string name;
        std::function<bool(const std::string&)> make;  // false: not possible here
        bool removed;
    };
    const auto regular = [](const std::string& path) {
        writeBytes(path, "half a palette");
        return true;
    };
    const std::vector<Case> cases = {
        {"the user's file of a process that died", name(dead), regular, true},
        {"the user's file that names a running process but that no save holds", name("1"), regular,
         true},
        {"another user's file", name(dead, "1123456789abcdef"),
         [&](const std::string& path) {
             return root && regular(path) && ::chown(path.c_str(), kNobody, kNoGroup) == 0;
         },
         false},
        {"a FIFO", name(dead, "2123456789abcdef"),
         [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, false},
        {"a symbolic link to a file", name(dead, "3123456789abcdef"),
         [&](const std::string& path) { return ::symlink("pal.map", path.c_str()) == 0; }, false},
        {"a process id above pid_max", name(std::to_string(highestPid() + 1)), regular, false},
        {"a process id with a leading zero", name("0" + dead), regular, false},
        {"digits in upper case", name(dead, "0123456789ABCDEF"), regular, false},
        {"sixteen digits and more", name(dead, "0123456789abcdef0"), regular, false},
        {"no process id", ".krombix-0123456789abcdef.tmp", regular, false},
        {"another name of the program's", ".krombix-notes.tmp", regular, false},
    };
    writeBytes(target_, kOld);
    std::set<std::string> expected = {"pal.map", "new.map"};
    for (const Case& c : cases) {
        if (!c.make(folder_ + "/" + c.name)) {
            std::cout << "not possible here, left out: " << c.what << "\n";
            continue;
        }
        if (!c.removed) expected.insert(c.name);
    }
    // A save in progress in another process, or another PID namespace: its lock says so.
    const std::string held = name(dead, "4123456789abcdef");
    writeBytes(folder_ + "/" + held, "half a palette");
    HeldFile holding(folder_ + "/" + held);
    ASSERT_TRUE(holding.held());
    expected.insert(held);

    ASSERT_EQ(save(folder_ + "/new.map"), 0);

    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(readBytes(target_), kOld) << "followed a link among the temporaries";
}

// Stops a save at its flush, once all of it is in its new file, until told to go on.
class WaitingFileSystem : public PosixFileSystem {
public:
    WaitingFileSystem(int readyFd, int goFd) : readyFd_(readyFd), goFd_(goFd) {}
    int fsync(int fd) override {
        char byte = 'r';
        if (!waited_ && (::write(readyFd_, &byte, 1) != 1 || ::read(goFd_, &byte, 1) != 1)) {
            return -1;
        }
        waited_ = true;
        return PosixFileSystem::fsync(fd);
    }

private:
    int readyFd_;
    int goFd_;
    bool waited_ = false;
};

// Runs `action` in a new PID namespace, in a process whose id there names no process here (the
// host's /proc stays mounted), and exits with its result; 77 where no namespace can be made.
[[noreturn]] void runInAnotherPidNamespace(const std::function<int()>& action) {
    if (::unshare(CLONE_NEWPID) != 0) ::_exit(77);
    const pid_t first = ::fork();  // process 1 of the namespace
    if (first != 0) {
        int status = 0;
        ::waitpid(first, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    constexpr int kTakenHere = 78;
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (fs::exists("/proc/" + std::to_string(::getpid()))) ::_exit(kTakenHere);
            ::_exit(action());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != kTakenHere) {
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
        }
    }
    ::_exit(1);
}

// Whether a save runs is asked of its file's lock, which every PID namespace sees alike, not of
// the process id in its name, which names another process here or none.
TEST_F(FileReplacement, ASaveInAnotherPidNamespaceKeepsItsNewFileWhileASaveHereCleansUp) {
    if (::geteuid() != 0) GTEST_SKIP() << "a PID namespace needs root";
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    writeBytes(target_, kOld);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        runInAnotherPidNamespace([&] {
            TextFiles files(std::make_shared<WaitingFileSystem>(ready[1], go[0]));
            return save(files, target_);
        });
    }
    pollfd waiting{ready[0], POLLIN, 0};
    const bool paused = ::poll(&waiting, 1, 10000) == 1;
    if (paused) {
        EXPECT_EQ(save(folder_ + "/other.map"), 0);
    }
    const char byte = 'g';
    EXPECT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no PID namespace can be made here";
    ASSERT_TRUE(paused) << "the save in the other namespace never reached its flush";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save in the other namespace failed";
    EXPECT_TRUE(readBytes(target_) == kNew) << "the old palette is still there";
    EXPECT_EQ(listing(), (std::set<std::string>{"pal.map", "other.map"}));
}

// The system drops a file capability at any write to the file; a save does not give it back.
TEST_F(FileReplacement, AFileCapabilityIsNotCarriedToTheNewContents) {
    if (::geteuid() != 0) GTEST_SKIP() << "setting a file capability needs root";
    writeBytes(target_, kOld);
    ASSERT_EQ(::chmod(target_.c_str(), 0755), 0);
    ASSERT_EQ(::setxattr(target_.c_str(), "user.origin", "scanner", 7, 0), 0);
    if (!run("setcap cap_net_raw+ep '" + target_ + "'")) {
        GTEST_SKIP() << "setcap (libcap2-bin) cannot give a capability here";
    }
    ASSERT_EQ(identityOf(target_).attributes.count("security.capability"), 1u);

    ASSERT_EQ(save(target_), 0);

    const Identity after = identityOf(target_);
    EXPECT_EQ(readBytes(target_), kNew);
    EXPECT_EQ(after.attributes.count("security.capability"), 0u);
    EXPECT_EQ(after.attributes.at("user.origin"), "scanner");
    EXPECT_EQ(after.mode, 0755u);
}

TEST_F(FileReplacement, TheNewFileBeingWrittenCarriesTheProcessId) {
    writeBytes(target_, kOld);
    TextFiles files;
    files.openForWriting(1, target_);
    files.writeLine(1, "0 0 0");
    const std::string prefix = ".krombix-" + std::to_string(::getpid()) + "-";
    std::set<std::string> names = listing();
    names.erase("pal.map");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.begin()->rfind(prefix, 0), 0u) << *names.begin();
    files.closeAfterFailure(1);
    EXPECT_EQ(listing(), std::set<std::string>{"pal.map"});
    EXPECT_EQ(readBytes(target_), kOld);
}

}  // namespace
}  // namespace krombix
