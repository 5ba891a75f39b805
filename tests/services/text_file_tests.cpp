// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/text_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "services/file_system.h"
#include "support/saving.h"

namespace krombix {
namespace {

namespace fs = std::filesystem;

// Serves as both the user id and the group id that the child in failureAsNobody switches to.
constexpr uid_t kNobody = 65534;
// A child reports through its exit status, which keeps only the low 8 bits, so this and the next
// value fit unchanged. A tested failure must not use 254 or 253, or the parent would misread it.
constexpr int kCouldNotBecomeNobody = 254;
constexpr int kChildEndedBadly = 253;

using testing::failureOf;

// A file that cannot be opened also gives an empty string, so a test that expects "" has to check
// separately that the file exists.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes by length rather than up to a NUL, so test contents may hold NUL bytes. An existing file
// is cut and rewritten in place, not replaced.
void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> mapLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(" " + std::to_string(i) + "  7  255");
    return lines;
}

// The exact bytes a save of these lines must leave: CR LF after each line, the last one included,
// and an empty file for an empty list.
std::string onDisk(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

// Saves as the program does: the first failure abandons the rest and is given back.
int failureOfSave(TextFiles& files, const std::string& path,
                  const std::vector<std::string>& lines) {
    // A failing call throws out of the lambda, so after a failed open or write the close is
    // skipped. The number may then still be open, and callers check isOpen or call
    // closeAfterFailure.
    return failureOf([&] {
        files.openForWriting(1, path);
        for (const auto& line : lines) files.writeLine(1, line);
        files.close(1);
    });
}

// Every line up to the end, which must raise 62 and keep raising it.
std::vector<std::string> readAllLines(TextFiles& files, const std::string& path) {
    files.openForReading(1, path);
    std::vector<std::string> lines;
    for (;;) {
        // A readLine that throws adds nothing to the list, so only lines really read are compared.
        const int failed = failureOf([&] { lines.push_back(files.readLine(1)); });
        // Any failure ends the loop, even an unexpected one, since otherwise a lasting read fault
        // would loop for ever. A number other than 62 is recorded as a test failure.
        if (failed != 0) {
            EXPECT_EQ(failed, error::kInputPastEndOfFile);
            break;
        }
    }
    EXPECT_EQ(failureOf([&] { files.readLine(1); }), error::kInputPastEndOfFile);
    files.close(1);
    return lines;
}

// Root passes every permission check, so refusals are tried in a child that runs as nobody.
// Gives the failure number met there (0 for none), nothing when no child could become nobody.
std::optional<int> failureAsNobody(const std::function<void()>& action) {
    // An ordinary user already meets the permission checks, so no child is needed.
    if (geteuid() != 0) return failureOf(action);
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Keeping root's supplementary groups could still grant access through a file's
        // group bits.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            // The child leaves with _exit so that it runs no exit handlers or static destructors
            // of the test program and does not flush stream buffers copied from the parent.
            _exit(kCouldNotBecomeNobody);
        }
        // Nothing may escape from the child, or it would carry on running tests as a second copy
        // of the test program.
        try {
            _exit(failureOf(action));
        } catch (...) {
            _exit(kChildEndedBadly);
        }
    }
    int status = 0;
    // A child ended by a signal has no exit status, so it is reported as 253, which no caller
    // expects and which therefore fails the test.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kChildEndedBadly;
    if (WEXITSTATUS(status) == kCouldNotBecomeNobody) return std::nullopt;
    return WEXITSTATUS(status);
}

// The real file system with chosen calls failing, as a full or failing disk would make them.
class FaultyFileSystem : public PosixFileSystem {
public:
    // A writeError of 0 turns write faults off whatever writeRoom holds. With an error set and
    // writeRoom left at 0, the very first write fails.
    int writeError = 0;  // raised once `writeRoom` more bytes have gone out
    std::size_t writeRoom = 0;
    int readError = 0;
    int fsyncError = 0;
    int renameError = 0;
    int openError = 0;
    int newFileError = 0;  // refuses only files created with O_EXCL

    // openError refuses all opens and wins over newFileError. With only newFileError set, an
    // existing file can still be opened, which is how a folder that takes no new entries behaves.
    int open(const std::string& path, int flags, mode_t mode) override {
        if (openError != 0 || (newFileError != 0 && (flags & O_EXCL) != 0)) {
            errno = openError != 0 ? openError : newFileError;
            return -1;
        }
        return PosixFileSystem::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        if (writeError == 0) return PosixFileSystem::write(fd, bytes, size);
        if (writeRoom == 0) {
            errno = writeError;
            return -1;
        }
        // The write that crosses the limit is cut short instead of failing, as on a real disk.
        // With 1,000 bytes of room, the first 512-byte buffer goes out whole, the second only by
        // 488 bytes, and the next attempt gets the error.
        const ssize_t wrote = PosixFileSystem::write(fd, bytes, std::min(size, writeRoom));
        // A failed write returns -1, which would become a huge unsigned number and wrap writeRoom
        // if it were subtracted.
        if (wrote > 0) writeRoom -= static_cast<std::size_t>(wrote);
        return wrote;
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override {
        if (readError != 0) {
            errno = readError;
            return -1;
        }
        return PosixFileSystem::read(fd, buffer, size);
    }
    int fsync(int fd) override {
        // The data is not synced when this fails, and the error repeats on later calls until the
        // field is reset.
        if (fsyncError != 0) {
            errno = fsyncError;
            return -1;
        }
        return PosixFileSystem::fsync(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        // Refuses before the real call, so both names stay as they were on disk.
        if (renameError != 0) {
            errno = renameError;
            return -1;
        }
        return PosixFileSystem::rename(from, to);
    }
};

// Gives each test a fresh folder of its own, so a test can compare the folder's full list of
// entries and notice any temporary file a save leaves behind.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters with the name it chose, so the pattern has to be
        // a writable array.
        char pattern[] = "/tmp/krombix-text-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The mount has to go first, because a folder that is a mount point cannot be removed.
        // MNT_DETACH takes it out of the tree even while a file on it is still open.
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
        // The overload with an error code keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string pathOf(std::string_view name) const { return folder_ + "/" + std::string(name); }

    // A set makes the result independent of the order in which the folder is listed. Names
    // starting with a dot are included, but subfolders are not entered.
    std::set<std::string> entries(std::string_view subfolder = "") const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(pathOf(subfolder))) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The mount covers the test folder itself, so test files must be written after it. On failure
    // errno still holds the reason when this returns, and the caller prints it.
    bool mountSmallDisk() {
        mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
        return mounted_;
    }

    std::string folder_;
    bool mounted_ = false;
};

TEST_F(TextFileTest, SavedLinesEndInCarriageReturnLineFeedAndReadBackExactly) {
    const std::string path = pathOf("pal.map");
    // The old file is 4,090 bytes and the new one only 1,029, so a save that overwrote without
    // shortening would leave a visible tail.
    writeBytes(path, onDisk(mapLines(300)));
    // Leading blanks, an empty line, a line longer than 512 bytes and a negative number must all
    // pass through as plain text, with no trimming or number checks.
    const std::vector<std::string> lines = {"   0   0   0", "", std::string(1000, 'x'),
                                            "-5 63 255"};
    TextFiles files;

    EXPECT_EQ(failureOfSave(files, path, lines), 0);

    EXPECT_EQ(readBytes(path), onDisk(lines));
    EXPECT_EQ(readAllLines(files, path), lines);
    EXPECT_EQ(entries(), std::set<std::string>{"pal.map"});
}

TEST_F(TextFileTest, LinesEndAtAnyLineEndAndTheFileAtItsEndMark) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // With 511 characters in front, a CR is byte 512: the last one in a 512-byte buffer. Whether
    // an LF follows it is known only after the next buffer is read.
    const std::string full(511, 'a');
    // Only CR followed by LF counts as one line end, so in "d\n\re" the LF ends "d" and the CR
    // then ends an empty line. The end mark is written as a separate literal where b or c follows,
    // because those letters would be read as more hex digits. The NUL case passes its length,
    // since a plain literal would stop at the first NUL; 8 takes in the literal's own terminator.
    const std::vector<Case> cases = {
        {"CR LF", "1 2 3\r\n4 5 6\r\n", {"1 2 3", "4 5 6"}},
        {"LF only", "1 2 3\n4 5 6\n", {"1 2 3", "4 5 6"}},
        {"CR only", "1 2 3\r4 5 6\r", {"1 2 3", "4 5 6"}},
        {"mixed", "a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}},
        {"empty lines", "\r\n\n\r", {"", "", ""}},
        {"CR LF split by the buffer", full + "\r\nb\r\n", {full, "b"}},
        {"CR at the buffer's end", full + "\rb", {full, "b"}},
        {"end mark after the last line", "a\r\nb\r\n\x1a", {"a", "b"}},
        {"end mark hides what follows",
         "a\r\n\x1a"
         "b\r\n",
         {"a"}},
        {"end mark inside a line",
         "ab\x1a"
         "cd\r\n",
         {"ab"}},
        {"NUL bytes dropped", std::string("a\0b\r\n\0\0", 8), {"ab"}},
        {"last line without a line end", "a\r\nb", {"a", "b"}},
        {"empty file", "", {}},
        {"only the end mark", "\x1a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(pathOf("in.map"), c.bytes);
        TextFiles files;
        EXPECT_EQ(readAllLines(files, pathOf("in.map")), c.lines);
    }
}

TEST_F(TextFileTest, LongLinesAreReadWholeAndNeverBreakWhenWritten) {
    writeBytes(pathOf("long.map"), std::string(100000, ' ') + "\r\nnext\r\n");
    TextFiles files;
    files.openForReading(1, pathOf("long.map"));
    EXPECT_EQ(files.readLine(1), std::string(100000, ' '));
    // Shows that the long read stopped exactly at its CR LF and swallowed nothing of the following
    // line.
    EXPECT_EQ(files.readLine(1), "next");
    files.close(1);

    EXPECT_EQ(failureOfSave(files, pathOf("out.map"), {std::string(100000, ' ')}), 0);
    EXPECT_EQ(readBytes(pathOf("out.map")), std::string(100000, ' ') + "\r\n");
}

TEST_F(TextFileTest, ReadingTheFirst256LinesOfALongerFileThenClosingFreesTheNumber) {
    writeBytes(pathOf("300.map"), onDisk(mapLines(300)));
    const std::vector<std::string> lines = mapLines(300);
    TextFiles files;
    files.openForReading(1, pathOf("300.map"));
    // Reading stops 44 lines before the end, so the close below must work without the end of the
    // file having been met.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(files.readLine(1), lines[i]);
    files.close(1);
    EXPECT_FALSE(files.isOpen(1));
}

TEST_F(TextFileTest, OpeningWithoutWritingLeavesTheTargetEmpty) {
    writeBytes(pathOf("pal.map"), onDisk(mapLines(300)));
    TextFiles files;
    // With no lines this is just an open and a close, and the close alone must commit an empty
    // file in place of the old 4,090 bytes.
    EXPECT_EQ(failureOfSave(files, pathOf("pal.map"), {}), 0);
    EXPECT_EQ(readBytes(pathOf("pal.map")), "");
    // Needed beside the check above, because readBytes would also give "" if the file had
    // vanished.
    EXPECT_EQ(entries(), std::set<std::string>{"pal.map"});
}

TEST_F(TextFileTest, FileNumbersAreCheckedForEveryOperation) {
    writeBytes(pathOf("a.map"), "first\r\nsecond\r\n");
    TextFiles files;
    for (int number : {0, 256, -1}) {
        EXPECT_EQ(failureOf([&] { files.openForReading(number, pathOf("a.map")); }),
                  error::kBadFileNameOrNumber);
        EXPECT_EQ(failureOf([&] { files.readLine(number); }), error::kBadFileNameOrNumber);
        // Closing is lenient where opening and reading are not: a number that is out of range or
        // not open is ignored.
        EXPECT_NO_THROW(files.close(number));
    }
    EXPECT_EQ(failureOf([&] { files.readLine(2); }), error::kBadFileNameOrNumber);
    EXPECT_EQ(failureOf([&] { files.writeLine(2, "x"); }), error::kBadFileNameOrNumber);
    EXPECT_NO_THROW(files.close(2));

    files.openForReading(1, pathOf("a.map"));
    // A refused second open must leave the file already open on that number alone; the read of
    // "first" further down shows that its position did not move.
    EXPECT_EQ(failureOf([&] { files.openForWriting(1, pathOf("b.map")); }),
              error::kFileAlreadyOpen);
    EXPECT_EQ(failureOf([&] { files.openForReading(1, pathOf("a.map")); }),
              error::kFileAlreadyOpen);
    EXPECT_EQ(failureOf([&] { files.writeLine(1, "x"); }), error::kBadFileMode);
    EXPECT_EQ(files.readLine(1), "first");

    files.openForWriting(2, pathOf("b.map"));
    // The two wrong directions differ: writing to a file open for reading is a bad mode, while
    // reading from one open for writing counts as being at its end.
    EXPECT_EQ(failureOf([&] { files.readLine(2); }), error::kInputPastEndOfFile);
    files.closeAll();
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_FALSE(files.isOpen(2));
    EXPECT_EQ(readBytes(pathOf("a.map")), "first\r\nsecond\r\n");
}

TEST_F(TextFileTest, NamesThatNoFileCanHaveAreRefusedBeforeAnythingIsTouched) {
    // Grows the path past the 4,096 bytes Linux allows while each part stays at 100 characters, so
    // only the total length is at fault. The 300-character name below tests the limit on a single
    // part instead.
    std::string tooLongPath = folder_;
    while (tooLongPath.size() < 5000) tooLongPath += "/" + std::string(100, 'd');
    const std::vector<std::pair<std::string, int>> cases = {
        {"", error::kBadFileNameOrNumber},
        {pathOf("a\x01z.map"), error::kBadFileName},
        {pathOf("tab\t.map"), error::kBadFileName},
        {pathOf("*.map"), error::kBadFileName},
        {pathOf("pal?.map"), error::kBadFileName},
        {pathOf(std::string(300, 'n')), error::kBadFileName},
        {tooLongPath, error::kBadFileName},
    };
    TextFiles files;
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name.substr(0, 60));
        EXPECT_EQ(failureOf([&] { files.openForReading(1, name); }), expected);
        // Tried on the same number right after the refused read, so it also shows that the first
        // refusal did not leave number 1 taken.
        EXPECT_EQ(failureOf([&] { files.openForWriting(1, name); }), expected);
        EXPECT_FALSE(files.isOpen(1));
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(TextFileTest, OpeningFailuresTellMissingFilesFoldersAndDevicesApart) {
    writeBytes(pathOf("plain.map"), "1 2 3\r\n");
    fs::create_directory(pathOf("sub"));
    fs::create_symlink("/dev/null", pathOf("null.map"));
    struct Case {
        std::string name;
        int forReading;
        int forWriting;  // 0: opening for writing succeeds
    };
    // A trailing slash makes "absent/" a missing folder rather than a missing file, and a plain
    // file used as a folder also counts as a path not found. The link to the null device must be
    // judged by what it points to.
    const std::vector<Case> cases = {
        {pathOf("absent.map"), error::kFileNotFound, 0},
        {pathOf("nofolder/x.map"), error::kPathNotFound, error::kPathNotFound},
        {pathOf("plain.map/x.map"), error::kPathNotFound, error::kPathNotFound},
        {pathOf("absent/"), error::kPathNotFound, error::kPathNotFound},
        {pathOf("sub"), error::kPathFileAccessError, error::kPathFileAccessError},
        {"/dev/null", error::kDeviceUnavailable, error::kDeviceUnavailable},
        {pathOf("null.map"), error::kDeviceUnavailable, error::kDeviceUnavailable},
    };
    TextFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { files.openForReading(1, c.name); }), c.forReading);
        EXPECT_FALSE(files.isOpen(1));
        // absent.map is skipped here because opening it for writing would succeed and leave number
        // 1 open for the next case.
        if (c.forWriting != 0) {
            EXPECT_EQ(failureOf([&] { files.openForWriting(1, c.name); }), c.forWriting);
            EXPECT_FALSE(files.isOpen(1));
        }
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"null.map", "plain.map", "sub"}));
    // When the tests run as root, a save that renamed a new file over the device would really
    // replace it, so the device is checked afterwards.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(TextFileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(mkfifo(pathOf("pipe").c_str(), 0666), 0);
    alarm(10);  // a blocked open ends the run instead of hanging it
    TextFiles files;
    EXPECT_EQ(failureOf([&] { files.openForReading(1, pathOf("pipe")); }),
              error::kDeviceUnavailable);
    // A FIFO opened for writing normally waits for a reader, so this direction could hang just as
    // reading could.
    EXPECT_EQ(failureOf([&] { files.openForWriting(1, pathOf("pipe")); }),
              error::kDeviceUnavailable);
    // Cancels the pending signal, which would otherwise end the whole test program during a later
    // test.
    alarm(0);
    EXPECT_EQ(entries(), std::set<std::string>{"pipe"});
}

TEST_F(TextFileTest, AFileWithoutReadPermissionIsRefused) {
    writeBytes(pathOf("secret.map"), "1 2 3\r\n");
    ASSERT_EQ(chmod(pathOf("secret.map").c_str(), 0), 0);
    // mkdtemp makes the folder for its owner only. Without this, nobody would be stopped at the
    // folder and the test would pass without ever trying the file's own permissions.
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    const std::optional<int> failed = failureAsNobody([&] {
        TextFiles files;
        files.openForReading(1, pathOf("secret.map"));
    });
    if (!failed) GTEST_SKIP() << "no child process could become the user nobody";
    EXPECT_EQ(*failed, error::kPathFileAccessError);
}

TEST_F(TextFileTest, AReadOnlyFileIsNeitherWrittenNorReplaced) {
    const std::string old = onDisk(mapLines(10));
    writeBytes(pathOf("locked.map"), old);
    ASSERT_EQ(chmod(pathOf("locked.map").c_str(), 0444), 0);
    // Nobody may now create and rename files in this folder, so replacing the read-only file would
    // be possible. The refusal must therefore come from the file's own mode.
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    const std::optional<int> failed = failureAsNobody([&] {
        TextFiles files;
        const int number = failureOfSave(files, pathOf("locked.map"), mapLines(256));
        // The child can report only one number, so a file left open is raised as 253, which fails
        // the parent's comparison. The save's own failure was caught by failureOfSave and has to
        // be raised again to reach the exit status.
        if (files.isOpen(1)) raiseFailure(kChildEndedBadly);
        if (number != 0) raiseFailure(number);
    });
    if (!failed) GTEST_SKIP() << "no child process could become the user nobody";
    EXPECT_EQ(*failed, error::kPathFileAccessError);
    EXPECT_EQ(readBytes(pathOf("locked.map")), old);
    EXPECT_EQ(entries(), std::set<std::string>{"locked.map"});
}

TEST_F(TextFileTest, AFailedSaveLeavesTheOldFileAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> fault;
        int expected;
        // Device errors leave the number open until it is closed after the failure; the full disk
        // and the refused rename have already freed it.
        bool stillOpen;
    };
    const std::vector<Case> cases = {
        {"disk full part-way",
         [](auto& f) {
             f.writeError = ENOSPC;
             // The save is 3,474 bytes, so this room ends in the middle of the second 512-byte
             // buffer, after part of the new text has gone out.
             f.writeRoom = 1000;
         },
         error::kDiskFull, false},
        {"disk full at once", [](auto& f) { f.writeError = ENOSPC; }, error::kDiskFull, false},
        {"quota used up",
         [](auto& f) {
             f.writeError = EDQUOT;
             f.writeRoom = 600;
         },
         error::kDiskFull, false},
        {"write fault",
         [](auto& f) {
             f.writeError = EIO;
             f.writeRoom = 1500;
         },
         error::kDeviceIoError, true},
        {"sync fault at close", [](auto& f) { f.fsyncError = EIO; }, error::kDeviceIoError, true},
        {"no room found at sync", [](auto& f) { f.fsyncError = ENOSPC; }, error::kDiskFull, false},
        {"target busy at close", [](auto& f) { f.renameError = EBUSY; }, error::kPermissionDenied,
         false},
    };
    const std::string old = onDisk(mapLines(300));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(pathOf("pal.map"), old);
        // The test keeps its own pointer to the file system the service uses, so it can clear the
        // faults later without making a new service.
        auto faulty = std::make_shared<FaultyFileSystem>();
        c.fault(*faulty);
        TextFiles files(faulty);

        EXPECT_EQ(failureOfSave(files, pathOf("pal.map"), mapLines(256)), c.expected);
        EXPECT_EQ(files.isOpen(1), c.stillOpen);
        if (c.stillOpen) {
            // The failure sticks to the open file: in the sync case no write fault is set, yet a
            // further write still raises the device error.
            EXPECT_EQ(failureOf([&] { files.writeLine(1, "more"); }), c.expected);
        }
        // Runs for the cases that are already closed as well, where it must do nothing.
        files.closeAfterFailure(1);

        EXPECT_FALSE(files.isOpen(1));
        EXPECT_EQ(readBytes(pathOf("pal.map")), old);
        EXPECT_EQ(entries(), std::set<std::string>{"pal.map"});

        *faulty = FaultyFileSystem{};
        // With the faults cleared, the same service and number must save normally, so the failed
        // save left no state behind.
        EXPECT_EQ(failureOfSave(files, pathOf("pal.map"), mapLines(256)), 0);
        EXPECT_EQ(readBytes(pathOf("pal.map")), onDisk(mapLines(256)));
    }
}

// The text goes out as a 512-byte buffer hands it over: the full buffers while the lines are
// written, the last one at close. So a failure is raised where the buffer that meets it goes
// out, whether the lines come one at a time or all at once.
TEST_F(TextFileTest, AWriteFailureIsRaisedWhereItsBufferGoesOut) {
    const std::vector<std::string> lines(256, "0 0 0");  // 1,792 bytes: 3 full buffers and 256
    // These views point into the strings of lines, which must stay alive and unchanged while they
    // are used.
    const std::vector<std::string_view> texts(lines.begin(), lines.end());
    struct Case {
        std::size_t room;  // bytes written before the file size limit is met
        const char* raisedBy;
    };
    // The values sit on both sides of each edge. With 1,535 bytes the third buffer is one byte
    // short and fails during writing. With 1,536 all three full buffers fit and the last 256 bytes
    // fail at close. 1,791 is one byte short of the whole text, and 1,792 holds it exactly.
    const Case cases[] = {{0, "writing"},  {1000, "writing"}, {1535, "writing"},
                          {1536, "close"}, {1791, "close"},   {1792, "nothing"}};
    const std::string old = onDisk(mapLines(3));
    for (const bool allAtOnce : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(allAtOnce ? "all at once, " : "one at a time, ") +
                         std::to_string(c.room) + " bytes of room");
            writeBytes(pathOf("pal.map"), old);
            auto faulty = std::make_shared<FaultyFileSystem>();
            // Going past a file size limit is reported as a full disk, like ENOSPC and EDQUOT.
            faulty->writeError = EFBIG;
            faulty->writeRoom = c.room;
            TextFiles files(faulty);
            files.openForWriting(1, pathOf("pal.map"));

            const int atWriting = failureOf([&] {
                if (allAtOnce) {
                    files.writeLines(1, texts);
                } else {
                    for (std::string_view text : texts) files.writeLine(1, text);
                }
            });
            // The close is tried only after writing succeeded, so at most one of the two numbers
            // is nonzero and their sum below is the failure itself.
            const int atClose = atWriting != 0 ? 0 : failureOf([&] { files.close(1); });
            files.closeAfterFailure(1);

            const char* raisedBy = atWriting != 0 ? "writing" : atClose != 0 ? "close" : "nothing";
            EXPECT_STREQ(raisedBy, c.raisedBy);
            EXPECT_EQ(atWriting + atClose, c.room < 1792 ? error::kDiskFull : 0);
            EXPECT_EQ(readBytes(pathOf("pal.map")), c.room < 1792 ? old : onDisk(lines));
            EXPECT_EQ(entries(), std::set<std::string>{"pal.map"});
        }
    }
}

TEST_F(TextFileTest, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    if (!mountSmallDisk()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << strerror(errno);
    const std::string old = onDisk(mapLines(20));
    writeBytes(pathOf("pal.map"), old);
    TextFiles files;

    // 8,000 lines come to 118,890 bytes, well over the 65,536 the mounted disk holds, so the real
    // file system runs out part-way.
    EXPECT_EQ(failureOfSave(files, pathOf("pal.map"), mapLines(8000)), error::kDiskFull);

    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(readBytes(pathOf("pal.map")), old);
    EXPECT_EQ(entries(), std::set<std::string>{"pal.map"});
    // The new file's room was given back, so a save that fits goes through.
    EXPECT_EQ(failureOfSave(files, pathOf("pal.map"), mapLines(256)), 0);
    // These 3,474 bytes replace the old file only if the failed save's partial data no longer
    // fills the disk.
    EXPECT_EQ(readBytes(pathOf("pal.map")), onDisk(mapLines(256)));
}

TEST_F(TextFileTest, SystemRefusalsAtOpeningBecomeTheirFailures) {
    struct Case {
        int systemError;
        bool reading;
        int expected;
    };
    // The direction counts as well as the error: running out of descriptors is a file not found
    // when reading but too many files when writing.
    const std::vector<Case> cases = {
        {EMFILE, true, error::kFileNotFound},        {EMFILE, false, error::kTooManyFiles},
        {ENFILE, false, error::kTooManyFiles},       {ENOSPC, false, error::kTooManyFiles},
        {EROFS, false, error::kPermissionDenied},    {ETXTBSY, false, error::kPermissionDenied},
        {EACCES, true, error::kPathFileAccessError}, {EIO, true, error::kDeviceIoError},
        {ENAMETOOLONG, true, error::kBadFileName},
    };
    writeBytes(pathOf("pal.map"), "1 2 3\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(strerror(c.systemError));
        auto faulty = std::make_shared<FaultyFileSystem>();
        faulty->openError = c.systemError;
        TextFiles files(faulty);
        EXPECT_EQ(failureOf([&] {
                      if (c.reading) {
                          files.openForReading(1, pathOf("pal.map"));
                      } else {
                          // A name that does not exist yet makes this the creation of a file, and
                          // the folder check at the end shows that none was made.
                          files.openForWriting(1, pathOf("new.map"));
                      }
                  }),
                  c.expected);
        EXPECT_FALSE(files.isOpen(1));
    }
    EXPECT_EQ(entries(), std::set<std::string>{"pal.map"});
}

TEST_F(TextFileTest, AReadFaultLeavesTheFileOpen) {
    writeBytes(pathOf("pal.map"), "1 2 3\r\n");
    auto faulty = std::make_shared<FaultyFileSystem>();
    faulty->readError = EIO;
    TextFiles files(faulty);
    // The open succeeds although reads are set to fail, so the fault has to surface at the first
    // readLine and not here.
    files.openForReading(1, pathOf("pal.map"));
    EXPECT_EQ(failureOf([&] { files.readLine(1); }), error::kDeviceIoError);
    EXPECT_TRUE(files.isOpen(1));
    files.closeAfterFailure(1);
    EXPECT_FALSE(files.isOpen(1));
}

TEST_F(TextFileTest, AFolderThatTakesNoNewFileIsWrittenInPlace) {
    const std::string old = onDisk(mapLines(300));
    writeBytes(pathOf("pal.map"), old);
    auto faulty = std::make_shared<FaultyFileSystem>();
    // Creating a new file beside the target is refused, while opening the existing target still
    // works, so the service has to fall back to writing into it.
    faulty->newFileError = EACCES;
    TextFiles files(faulty);

    // Nothing reached the file yet, so dropping it leaves the old contents whole.
    files.openForWriting(1, pathOf("pal.map"));
    // These 7 bytes stay in the 512-byte buffer, so the file on disk is still untouched when the
    // save is dropped.
    files.writeLine(1, "1 2 3");
    files.closeAfterFailure(1);
    EXPECT_EQ(readBytes(pathOf("pal.map")), old);

    struct stat before {};
    ASSERT_EQ(stat(pathOf("pal.map").c_str(), &before), 0);
    EXPECT_EQ(failureOfSave(files, pathOf("pal.map"), mapLines(256)), 0);
    // The new text is 616 bytes shorter than the old, so writing in place must also cut off the
    // old tail.
    EXPECT_EQ(readBytes(pathOf("pal.map")), onDisk(mapLines(256)));
    struct stat after {};
    ASSERT_EQ(stat(pathOf("pal.map").c_str(), &after), 0);
    // The same inode proves that the file was written in place; a rename would have brought in a
    // new one.
    EXPECT_EQ(after.st_ino, before.st_ino);

    EXPECT_EQ(failureOfSave(files, pathOf("pal.map"), {}), 0);
    EXPECT_EQ(readBytes(pathOf("pal.map")), "");

    // With no existing file to write into, the fallback has nothing to open and the refusal
    // reaches the caller.
    EXPECT_EQ(failureOfSave(files, pathOf("new.map"), mapLines(1)), error::kPathFileAccessError);
    EXPECT_EQ(entries(), std::set<std::string>{"pal.map"});
}

TEST_F(TextFileTest, SavingThroughASymbolicLinkReplacesTheFileItNames) {
    fs::create_directory(pathOf("data"));
    writeBytes(pathOf("data/real.map"), "old\r\n");
    // The target is relative, so it must be resolved from the link's own folder and not from the
    // working directory. The second link names a file that does not exist yet, which the save must
    // create.
    fs::create_symlink("data/real.map", pathOf("link.map"));
    fs::create_symlink("data/made.map", pathOf("dangling.map"));
    TextFiles files;

    EXPECT_EQ(failureOfSave(files, pathOf("link.map"), mapLines(3)), 0);
    EXPECT_EQ(failureOfSave(files, pathOf("dangling.map"), mapLines(2)), 0);

    // A rename onto the link's own name would turn the link into a plain file and leave the file
    // in data unchanged.
    EXPECT_TRUE(fs::is_symlink(pathOf("link.map")));
    EXPECT_TRUE(fs::is_symlink(pathOf("dangling.map")));
    EXPECT_EQ(readBytes(pathOf("data/real.map")), onDisk(mapLines(3)));
    EXPECT_EQ(readBytes(pathOf("data/made.map")), onDisk(mapLines(2)));
    EXPECT_EQ(entries("data"), (std::set<std::string>{"made.map", "real.map"}));
}

TEST_F(TextFileTest, ASavedFileKeepsThePermissionsOfTheFileItReplaces) {
    writeBytes(pathOf("shared.map"), "old\r\n");
    ASSERT_EQ(chmod(pathOf("shared.map").c_str(), 0640), 0);
    // Fixes the mask so the result does not depend on the user's settings: a new file gets 0666
    // without 022, which is 0644. The mask belongs to the whole process, so it is put back after
    // the saves.
    const mode_t oldMask = umask(022);
    TextFiles files;
    EXPECT_EQ(failureOfSave(files, pathOf("shared.map"), mapLines(2)), 0);
    EXPECT_EQ(failureOfSave(files, pathOf("fresh.map"), mapLines(2)), 0);
    umask(oldMask);

    struct stat info {};
    ASSERT_EQ(stat(pathOf("shared.map").c_str(), &info), 0);
    // The mask drops the file type bits. 0640 differs from the 0644 of a fresh file, so this shows
    // that the mode was carried over from the old file.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_EQ(stat(pathOf("fresh.map").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(TextFileTest, ATypedNameBecomesTheNameTheShellShows) {
    // Typed names are bytes of code page 437 and names on disk are UTF-8: 0x82 is the letter é,
    // stored as the two bytes C3 A9.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"caf\x82.map", "caf\xc3\xa9.map"},
        {"a\x7fz.map", "a\xe2\x8c\x82z.map"},  // code 127 is the glyph the screen shows
    };
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(shown);
        TextFiles files;
        EXPECT_EQ(failureOfSave(files, pathOf(typed), mapLines(1)), 0);
        EXPECT_EQ(entries().count(shown), 1u);
        // Opening by the typed bytes again must find the file just saved, so reading and writing
        // have to convert names alike.
        EXPECT_EQ(readAllLines(files, pathOf(typed)), mapLines(1));
    }
    EXPECT_EQ(entries().size(), cases.size());
}

TEST_F(TextFileTest, EndingTheProgramCommitsWhatWasWrittenButDroppingTheServiceDoesNot) {
    writeBytes(pathOf("other.map"), "old\r\n");
    {
        // The inner block ends the service's life while file 3 is still open, which is the
        // dropping this test is about.
        TextFiles files;
        files.openForWriting(1, pathOf("ended.map"));
        files.writeLine(1, "kept");
        files.openForReading(2, pathOf("other.map"));
        // Commits the file being written and closes the one being read; the service stays usable,
        // as the next open shows.
        files.closeAll();
        EXPECT_FALSE(files.isOpen(1));
        EXPECT_FALSE(files.isOpen(2));

        files.openForWriting(3, pathOf("other.map"));
        files.writeLine(3, "never committed");
    }
    EXPECT_EQ(readBytes(pathOf("ended.map")), "kept\r\n");
    EXPECT_EQ(readBytes(pathOf("other.map")), "old\r\n");
    // The dropped save must also take its temporary file away, or a third name would appear here.
    EXPECT_EQ(entries(), (std::set<std::string>{"ended.map", "other.map"}));
}

}  // namespace
}  // namespace krombix
