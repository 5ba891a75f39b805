// SPDX-License-Identifier: GPL-2.0-or-later
// A save follows a symbolic link only where the kernel's protected-symlinks rule lets the saver
// follow it, whatever the machine's setting.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "services/text_file.h"
#include "support/saving.h"

namespace krombix {
namespace {

namespace fs = std::filesystem;

// Plants symbolic links in a temporary shared folder, saves a palette through them as root, and
// checks from the failure number and the files left behind whether each link was followed. The
// fixture creates a base folder per test; makeShared rebuilds the shared tree inside it, and
// plantLink must come after that, since the rebuild wipes earlier links. Without root the tests
// are skipped, because giving links to another user needs it.
constexpr uid_t kNobody = 65534;
const std::string kSecret = "root only\n";

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int save(const std::string& path) {
    return testing::saveBlackPalette(path);
}

std::set<std::string> listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// lstat looks at the link itself, so a save that replaced the link with a regular file is noticed.
bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A shared folder holding root's private folder `victim` with its file `secret`, and links
// that another user may have planted beside it.
class LinksInASharedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root";
        std::string pattern = fs::temp_directory_path() / "krombix-links-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the folder exists, so after a skip or a failed mkdtemp TearDown finds it
        // empty and removes nothing.
        base_ = pattern;
    }
    void TearDown() override {
        if (!base_.empty()) fs::remove_all(base_);
    }

    std::string makeShared(mode_t mode, uid_t owner) {
        const std::string shared = base_ + "/shared";
        // Each case of a test starts afresh, without the previous link or an overwritten secret.
        fs::remove_all(shared);
        fs::create_directories(shared + "/victim");
        std::ofstream(shared + "/victim/secret") << kSecret;
        ::chmod((shared + "/victim/secret").c_str(), 0600);
        ::chmod((shared + "/victim").c_str(), 0700);
        EXPECT_EQ(::chown(shared.c_str(), owner, owner), 0);
        // An explicit chmod is needed because the umask would cut the bits given to a new folder.
        EXPECT_EQ(::chmod(shared.c_str(), mode), 0);
        return shared;
    }

    static void plantLink(const std::string& path, const std::string& text, uid_t owner) {
        ASSERT_EQ(::symlink(text.c_str(), path.c_str()), 0);
        // lchown changes the link's own owner; chown would follow it to the secret, or fail on a
        // dangling link.
        ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
    }

    std::string base_;
};

TEST_F(LinksInASharedFolder, OnlyTheLinksTheKernelRuleAllowsAreFollowed) {
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        const char* linkText;
        bool followed;
    };
    // The first two rows meet every condition for refusal: sticky and world-writable folder, link
    // owner 65534, saver and folder owner 0. Each later row breaks one: the link is the saver's,
    // the folder belongs to 65534 too, 0777 lacks the sticky bit, or 01755 lacks write permission
    // for others.
    const Case cases[] = {
        {"another user's link to root's file, in a sticky world-writable folder", 01777, 0, kNobody,
         "victim/secret", false},
        {"another user's dangling link there, which would create a file", 01777, 0, kNobody,
         "victim/created", false},
        {"the saver's own link there", 01777, 0, 0, "victim/secret", true},
        {"a link of the folder's owner there", 01777, kNobody, kNobody, "victim/secret", true},
        {"another user's link in a folder that is not sticky", 0777, 0, kNobody, "victim/secret",
         true},
        {"another user's link in a sticky folder that others may not write", 01755, 0, kNobody,
         "victim/secret", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shared = makeShared(c.folderMode, c.folderOwner);
        plantLink(shared + "/pal.map", c.linkText, c.linkOwner);
        const std::string target = shared + "/" + c.linkText;
        const bool existed = fs::exists(target);
        const std::set<std::string> before = listing(shared);
        const std::set<std::string> victimBefore = listing(shared + "/victim");

        const int failure = save(shared + "/pal.map");

        EXPECT_TRUE(isLink(shared + "/pal.map"));
        // Whether followed or refused, the save may leave no extra file beside the link.
        EXPECT_EQ(listing(shared), before);
        if (c.followed) {
            EXPECT_EQ(failure, 0);
            // 256 lines of "0 0 0" at 5 characters plus a 2-byte line ending make 256 * 7 = 1792
            // bytes.
            EXPECT_EQ(readBytes(target).size(), 1792u);
        } else {
            EXPECT_EQ(failure, error::kPermissionDenied);
            EXPECT_EQ(listing(shared + "/victim"), victimBefore);
            // For the dangling link this stays false, so a refused save must not have created its
            // target.
            EXPECT_EQ(fs::exists(target), existed);
            if (existed) {
                EXPECT_EQ(readBytes(target), kSecret);
            }
        }
    }
}

// The save reads each link itself, so the rule is applied at every one along the way.
TEST_F(LinksInASharedFolder, TheRuleHoldsAtEveryLinkOfAChain) {
    const std::string shared = makeShared(01777, 0);
    plantLink(shared + "/planted.map", "victim/secret", kNobody);
    // The saver owns this first link, so it passes; the refusal can come only from planted.map,
    // the second step, owned by 65534 in a sticky folder of root's.
    plantLink(shared + "/own.map", "planted.map", 0);
    EXPECT_EQ(save(shared + "/own.map"), error::kPermissionDenied);
    EXPECT_EQ(readBytes(shared + "/victim/secret"), kSecret);
    EXPECT_EQ(listing(shared), (std::set<std::string>{"own.map", "planted.map", "victim"}));
}

}  // namespace
}  // namespace krombix
