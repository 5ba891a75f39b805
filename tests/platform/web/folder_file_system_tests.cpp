// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/folder_file_system.h"

#include <fcntl.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/web/memory_file_system.h"
#include "services/failure.h"
#include "services/text_file.h"
#include "support/saving.h"

namespace krombix {
namespace {

namespace fs = std::filesystem;

// Records what the folder asks of its store; what it answers is set by the test.
class RecordingStore final : public FolderStore {
public:
    Answer keep(int change, const std::string& name, std::string_view bytes) override {
        (void)change;
        calls.push_back("keep " + name);
        if (answer == Outcome::kept) records[name] = std::string(bytes);
        return answer;
    }
    Answer forget(int change, const std::string& name) override {
        (void)change;
        calls.push_back("forget " + name);
        if (answer == Outcome::kept) records.erase(name);
        return answer;
    }
    bool refresh(int change, const std::string& name) override {
        (void)change;
        calls.push_back("refresh " + name);
        if (onRefresh) onRefresh(name);
        return true;
    }
    void writesUnderWay(bool underWay) override { writes.push_back(underWay); }

    Outcome answer = Outcome::kept;
    std::map<std::string, std::string> records;
    std::vector<std::string> calls;
    std::vector<bool> writes;
    std::function<void(const std::string&)> onRefresh;
};

using testing::failureOf;

class FolderFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/krombix-folder-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directory(folder / "folder");
        files = std::make_unique<TextFiles>(std::make_shared<FolderFileSystem>(
            (folder / "folder").string(), disk, store, [this] { ++keptSaves; }));
    }
    void TearDown() override {
        files.reset();
        fs::remove_all(folder);
    }

    // As the editor's commands open and close files.
    void save(std::string_view name, int lines = 256) {
        finishNow(files->upToDate(std::string(name)));
        files->openForWriting(1, name);
        for (int i = 0; i < lines; ++i) files->writeLine(1, "1 2 3");
        files->close(1);
        finishNow(files->changesKept());
    }
    void openToRead(std::string_view name) {
        finishNow(files->upToDate(std::string(name)));
        files->openForReading(1, name);
    }
    std::string inFolder(const std::string& name) const {
        std::ifstream in(folder / "folder" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "folder"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
    PosixFileSystem disk;
    RecordingStore store;
    int keptSaves = 0;
    std::unique_ptr<TextFiles> files;
};

TEST_F(FolderFileSystemTest, ASaveIsOneRecordOfTheWholeFileAndTouchesNothingElse) {
    std::ofstream(folder / "folder" / "other.map") << "kept as it is\r\n";
    save("a.map");
    EXPECT_EQ(store.records.size(), 1u);
    EXPECT_EQ(store.records["a.map"], inFolder("a.map"));
    EXPECT_EQ(inFolder("a.map").size(), 256u * 7);
    EXPECT_EQ(store.calls, (std::vector<std::string>{"refresh a.map", "keep a.map"}));
    EXPECT_EQ(store.writes, (std::vector<bool>{true, false}));
    EXPECT_EQ(keptSaves, 1);
    EXPECT_EQ(folderNames().size(), 2u) << "the new file is gone once renamed";
}

// The store's commit is the save's flush: a refusal is the disk's, with the old file kept.
TEST_F(FolderFileSystemTest, AStoreThatCannotKeepTheSaveFailsItAndKeepsTheOldFile) {
    const std::pair<FolderStore::Outcome, int> cases[] = {
        {FolderStore::Outcome::noRoom, error::kDiskFull},
        {FolderStore::Outcome::unavailable, error::kDeviceIoError},
    };
    for (const auto& [outcome, number] : cases) {
        store = RecordingStore{};
        save("a.map", 10);
        const std::string old = inFolder("a.map");
        store.answer = outcome;
        store.writes.clear();
        EXPECT_EQ(failureOf([&] { save("a.map"); }), number);
        // As the program's recovery does after every failure.
        files->closeAfterFailure(1);
        EXPECT_EQ(inFolder("a.map"), old);
        EXPECT_EQ(store.records["a.map"], old);
        EXPECT_EQ(folderNames(), std::vector<std::string>{"a.map"}) << "the new file is removed";
        EXPECT_EQ(store.writes, (std::vector<bool>{true, false}));
        // The next save, once the store takes it again, goes through.
        store.answer = FolderStore::Outcome::kept;
        save("a.map");
        EXPECT_EQ(store.records["a.map"].size(), 256u * 7);
    }
}

TEST_F(FolderFileSystemTest, ANameThatLeavesTheFolderIsAMissingFolder) {
    std::ofstream(folder / "up.map") << "1 2 3\r\n";
    std::ofstream(folder / "folder" / "plain.map") << "1 2 3\r\n";
    const std::string absoluteInside = (folder / "folder" / "inside.map").string();
    for (const std::string name : {"../up.map", "/root.map", "/home/t.map", "sub/x.map",
                                   "plain.map/x.map", "../folder/../up.map"}) {
        EXPECT_EQ(failureOf([&] { openToRead(name); }), error::kPathNotFound) << name;
        EXPECT_EQ(failureOf([&] { save(name); }), error::kPathNotFound) << name;
    }
    EXPECT_TRUE(store.records.empty());
    EXPECT_EQ(failureOf([&] { save(absoluteInside); }), 0);
    EXPECT_TRUE(store.records.contains("inside.map"));
    EXPECT_EQ(failureOf([&] { save("../folder/./again.map"); }), 0);
    EXPECT_TRUE(store.records.contains("again.map"));
}

// Another tab may have saved or removed the file since this page read it.
TEST_F(FolderFileSystemTest, AReadTakesTheFileAsTheStoreHoldsItNow) {
    store.onRefresh = [this](const std::string& name) {
        std::ofstream(folder / "folder" / name, std::ios::binary) << "9 8 7\r\n";
    };
    openToRead("fresh.map");
    EXPECT_EQ(files->readLine(1), "9 8 7");
    files->close(1);
    EXPECT_EQ(store.calls.front(), "refresh fresh.map");

    store.onRefresh = [this](const std::string& name) { fs::remove(folder / "folder" / name); };
    EXPECT_EQ(failureOf([&] { openToRead("fresh.map"); }), error::kFileNotFound);
    EXPECT_TRUE(store.writes.empty()) << "a read is no write under way";
}

// The screen shows names in capitals: a name absent as typed is read from the one file that
// has it in another case.
TEST_F(FolderFileSystemTest, ReadsAnAbsentNameFromTheOneFileInAnotherCase) {
    for (const char* name : {"fire.map", "Ice.map", "ICE.MAP"})
        std::ofstream(folder / "folder" / name) << "1 2 3\r\n";
    FolderFileSystem system((folder / "folder").string(), disk, store, {});
    EXPECT_EQ(system.pathForReading("FIRE.MAP"), "fire.map");
    EXPECT_EQ(system.pathForReading("fire.map"), "fire.map");
    EXPECT_EQ(system.pathForReading("ICE.MAP"), "ICE.MAP");  // present as it is
    EXPECT_EQ(system.pathForReading("ice.map"), "ice.map");  // two others: none is chosen
    EXPECT_EQ(system.pathForReading("./FIRE.MAP"), "./FIRE.MAP");
    EXPECT_EQ(system.pathForReading("NONE.MAP"), "NONE.MAP");
    EXPECT_EQ(system.pathForReading(""), "");
}

// pload LF reads lf; an empty answer to the next psave (the palette name, LF) writes lf again
// rather than a new file beside it.
TEST_F(FolderFileSystemTest, ASaveUnderANameReadInAnotherCaseWritesBackToTheFileRead) {
    std::ofstream(folder / "folder" / "lf") << "1 2 3\r\n";
    store.records["lf"] = "1 2 3\r\n";
    openToRead("LF");
    files->close(1);
    save("LF");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"lf"});
    EXPECT_EQ(store.records.size(), 1u);
    EXPECT_EQ(store.records["lf"].size(), 256u * 7);

    // Once a file of that very name is there, it is the one written.
    save("lf-other");
    std::ofstream(folder / "folder" / "LF") << "4 5 6\r\n";
    openToRead("LF");
    files->close(1);
    std::filesystem::remove(folder / "folder" / "LF");
    save("LF");
    EXPECT_TRUE(store.records.contains("LF")) << "the last read took LF itself";

    // A read of another name ends it.
    std::filesystem::remove(folder / "folder" / "LF");
    store.records.erase("LF");
    openToRead("LF");
    files->close(1);
    openToRead("lf-other");
    files->close(1);
    save("LF");
    EXPECT_TRUE(store.records.contains("LF"));
}

// The page's storage answers after the call, as the page's event: the program goes on at its
// await once it has.
class LaterStore final : public FolderStore {
public:
    Answer keep(int change, const std::string& name, std::string_view bytes) override {
        asked.push_back(change);
        records[name] = std::string(bytes);
        return std::nullopt;
    }
    Answer forget(int change, const std::string& name) override {
        (void)name;
        asked.push_back(change);
        return std::nullopt;
    }
    bool refresh(int change, const std::string& name) override {
        (void)name;
        asked.push_back(change);
        return false;
    }
    void writesUnderWay(bool underWay) override { writes.push_back(underWay); }

    std::vector<int> asked;
    std::map<std::string, std::string> records;
    std::vector<bool> writes;
};

TEST(FolderWithALaterStore, ASaveWaitsForItsRecordAndIsUndoneWhenItIsNotKept) {
    const std::string old = "1 2 3\r\n";
    for (const auto outcome : {FolderStore::Outcome::kept, FolderStore::Outcome::noRoom}) {
        MemoryFileSystem memory("/folder");
        memory.put("a.map", old);
        LaterStore store;
        int keptSaves = 0;
        auto folder =
            std::make_shared<FolderFileSystem>("/folder", memory, store, [&] { ++keptSaves; });
        TextFiles files(folder);
        Task<> upToDate = files.upToDate("a.map");
        upToDate.start();
        ASSERT_FALSE(upToDate.done()) << "the read of the record is awaited";
        folder->answered(store.asked.back(), FolderStore::Outcome::kept);
        ASSERT_TRUE(upToDate.done());

        files.openForWriting(1, "a.map");
        files.writeLine(1, "4 5 6");
        files.close(1);
        EXPECT_EQ(memory.bytesOf("a.map"), old) << "renamed only once kept";
        Task<> kept = files.changesKept();
        kept.start();
        ASSERT_FALSE(kept.done());
        EXPECT_EQ(store.writes, (std::vector<bool>{true}));
        folder->answered(store.asked.back(), outcome);
        ASSERT_TRUE(kept.done());
        EXPECT_EQ(store.writes, (std::vector<bool>{true, false}));
        if (outcome == FolderStore::Outcome::kept) {
            kept.result();
            EXPECT_EQ(memory.bytesOf("a.map"), "4 5 6\r\n");
            EXPECT_EQ(keptSaves, 1);
        } else {
            EXPECT_EQ(failureOf([&] { kept.result(); }), error::kDiskFull);
            EXPECT_EQ(memory.bytesOf("a.map"), old);
            EXPECT_EQ(keptSaves, 0);
            EXPECT_EQ(finishNow(folder->changesKept()), 0) << "a failure is told once";
        }
        std::vector<std::string> names;
        const int folderFd = memory.open("/folder", O_RDONLY | O_DIRECTORY, 0);
        memory.listFolder(folderFd, names);
        EXPECT_EQ(names, std::vector<std::string>{"a.map"}) << "no new file is left";
    }
}

// The program's files on the page live in memory: a save over a file and a load of it, through
// every call a save makes.
TEST(MemoryFolder, SavesOverAFileAndLoadsItBack) {
    auto memory = std::make_shared<MemoryFileSystem>("/folder");
    memory->put("a.map", "old\r\n");
    TextFiles files(memory);
    files.openForWriting(1, "/folder/a.map");
    const std::string_view lines[] = {"1 2 3", "4 5 6"};
    files.writeLines(1, lines);
    files.close(1);
    EXPECT_EQ(memory->bytesOf("a.map"), "1 2 3\r\n4 5 6\r\n");
    files.openForReading(1, "/folder/a.map");
    EXPECT_EQ(files.readLine(1), "1 2 3");
    EXPECT_EQ(files.readLine(1), "4 5 6");
    files.close(1);
    EXPECT_EQ(failureOf([&] { files.openForReading(1, "/folder/none.map"); }),
              error::kFileNotFound);
    EXPECT_EQ(failureOf([&] { files.openForReading(1, "/elsewhere/a.map"); }),
              error::kPathNotFound);
}

}  // namespace
}  // namespace krombix
