// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminfo_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace krombix {
namespace {

namespace fs = std::filesystem;

// Entries compiled by ncurses' own tic into a folder of their own, as a user's ~/.terminfo.
class TerminfoEntries : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tic >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tic here";
        char pattern[] = "/tmp/krombix-terminfo.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // Compiles "name|description, capabilities" and gives the compiled bytes.
    std::string compile(const std::string& name, const std::string& capabilities) {
        const std::string source = folder_ + "/" + name + ".src";
        std::ofstream(source) << name << "|a test entry,\n\t" << capabilities << "\n";
        const std::string command = "tic -x -o '" + folder_ + "' '" + source + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << capabilities;
        return readTerminfoEntry(name, {folder_});
    }

    std::string folder_;
};

TEST_F(TerminfoEntries, TellDirectColourByRgbOrTcInEitherFormat) {
    struct Case {
        const char* capabilities;
        bool direct;
    };
    // colors#0x1000000 needs the 32-bit number format; strings before the names shift them.
    for (const Case& c : std::initializer_list<Case>{
             {"am, colors#256, RGB,", true},
             {"am, colors#256, Tc,", true},
             {"colors#256, RGB#8,", true},
             {"colors#256, RGB=8/8/8,", true},
             {"colors#0x1000000, pairs#0x10000, RGB,", true},
             {"colors#0x1000000, Ss=\\E[%p1%d q, Se=\\E[2 q, Tc,", true},
             {"am, colors#256, Ss=\\E[%p1%d q, Se=\\E[2 q, XT, Ms=\\E]52;%p1%s;%p2%s\\007,", false},
             {"am, colors#256,", false},
             {"colors#0x1000000,", false},
             {"colors#256, Tc@, RGB@,", false},
         }) {
        const std::string entry = compile("krombix-test", c.capabilities);
        ASSERT_FALSE(entry.empty()) << c.capabilities;
        EXPECT_EQ(hasDirectColourCapability(entry), c.direct) << c.capabilities;
    }
}

TEST_F(TerminfoEntries, EveryCutOfAnEntryIsReadSafelyAndNoneClaimsMore) {
    const std::string entry = compile("krombix-cut", "am, colors#256, Ss=\\E[%p1%d q, RGB,");
    ASSERT_TRUE(hasDirectColourCapability(entry));
    for (std::size_t length = 0; length < entry.size(); ++length) {
        hasDirectColourCapability(entry.substr(0, length));
    }
    std::string scrambled = entry;
    for (std::size_t index = 12; index < scrambled.size(); index += 7) scrambled[index] = '\xff';
    hasDirectColourCapability(scrambled);
    EXPECT_FALSE(hasDirectColourCapability("not an entry at all"));
}

TEST_F(TerminfoEntries, AreFoundInLetterOrHexFoldersAndNamesCannotLeaveThem) {
    const std::string entry = compile("krombix-found", "colors#256, RGB,");
    ASSERT_FALSE(entry.empty());
    const std::string hexFolder = folder_ + "/hex";
    fs::create_directories(hexFolder + "/6b");
    fs::copy_file(folder_ + "/k/krombix-found", hexFolder + "/6b/krombix-found");
    EXPECT_EQ(readTerminfoEntry("krombix-found", {folder_ + "/none", hexFolder}), entry);

    EXPECT_EQ(readTerminfoEntry("krombix-missing", {folder_}), "");
    fs::create_directories(folder_ + "/k/sub");
    fs::copy_file(folder_ + "/k/krombix-found", folder_ + "/k/sub/x");
    EXPECT_EQ(readTerminfoEntry("../k/krombix-found", {folder_ + "/k"}), "");
    EXPECT_EQ(readTerminfoEntry("sub/x", {folder_ + "/k"}), "");
    EXPECT_EQ(readTerminfoEntry("", {folder_}), "");
    fs::create_directories(folder_ + "/f/fifo-entry");
    EXPECT_EQ(readTerminfoEntry("fifo-entry", {folder_}), "") << "a folder is no entry";
}

TEST(TerminfoFolders, FollowTheEnvironmentThenTheSystem) {
    ::setenv("TERMINFO", "/own", 1);
    ::setenv("HOME", "/home/user", 1);
    ::setenv("TERMINFO_DIRS", "/first::/second", 1);
    EXPECT_EQ(terminfoFolders(),
              (std::vector<std::string>{"/own", "/home/user/.terminfo", "/first",
                                        "/usr/share/terminfo", "/second", "/etc/terminfo",
                                        "/lib/terminfo", "/usr/share/terminfo"}));
    ::unsetenv("TERMINFO");
    ::unsetenv("TERMINFO_DIRS");
    EXPECT_EQ(terminfoFolders().front(), "/home/user/.terminfo");
}

}  // namespace
}  // namespace krombix
