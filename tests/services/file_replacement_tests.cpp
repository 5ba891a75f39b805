// SPDX-License-Identifier: GPL-2.0-or-later
// Saving over a file on the real file system keeps what the file is, and never leaves half of it.
#include <fcntl.h>
#include <grp.h>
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
    try {
        files.openForWriting(1, path);
        for (int entry = 0; entry < 256; ++entry) files.writeLine(1, "0 0 0");
        files.close(1);
    } catch (const Failure& failure) {
        files.closeAfterFailure(1);
        return failure.number;
    }
    return 0;
}
int save(const std::string& path) {
    TextFiles files;
    return save(files, path);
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

// A process killed in a save (or a machine that lost power) left its new file behind.
TEST_F(FileReplacement, TheNextSaveRemovesTheNewFilesOfProcessesThatDied) {
    const std::string dead = ".krombix-" + std::to_string(deadProcess()) + "-0123456789abcdef.tmp";
    const std::string running = ".krombix-1-0123456789abcdef.tmp";
    const std::set<std::string> others = {running, ".krombix-0123456789abcdef.tmp",
                                          ".krombix-notes.tmp", "pal.map"};
    for (const std::string& name : others) writeBytes(folder_ + "/" + name, "x");
    writeBytes(folder_ + "/" + dead, "half a palette");

    ASSERT_EQ(save(folder_ + "/new.map"), 0);

    std::set<std::string> expected = others;
    expected.insert("new.map");
    EXPECT_EQ(listing(), expected);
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
