// SPDX-License-Identifier: GPL-2.0-or-later
// Loading any file at all ends in one of two ways: the whole palette read, or the read-failure
// recovery with the entries read before the fault kept; never a crash or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/krombix.h"
#include "machine/machine.h"
#include "services/conversions.h"
#include "services/failure.h"
#include "state/palette_store.h"
#include "support/scenario.h"
#include "support/shared_collections.h"

namespace krombix {
namespace {

using testing::Scenario;
using testing::TemporaryFolder;

constexpr std::string_view kReadFailure = "UNABLE TO READ FILE FROM DISK - HIT ANY KEY";
constexpr std::size_t kLongestLine = std::size_t{1} << 20;

// What the load rules make of a file, worked out apart from the program's reader: lines end at
// CR LF, CR or LF, character 26 ends the file, NUL bytes are dropped, the first three runs of
// characters other than blank and tab are red, green and blue.
struct ExpectedLoad {
    bool complete = true;
    PaletteTable working, loaded;
};

// The lines up to the first that fails: one of more than kLongestLine bytes before its end (NULs
// counted), or blanks and NULs alone at the end of the file.
std::vector<std::string> linesOf(std::string_view bytes) {
    const std::string_view content = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", at), content.size());
        const bool hasEnd = end < content.size();
        if (end - at > kLongestLine) break;
        std::string line;
        for (std::size_t i = at; i < end; ++i) {
            if (content[i] != 0) line += content[i];
        }
        if (!hasEnd && line.find_first_not_of(' ') == std::string::npos) break;
        lines.push_back(std::move(line));
        at = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (fields.size() < 3) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

ExpectedLoad expectedLoad(std::string_view bytes, const PaletteStore& before) {
    ExpectedLoad expected{true, before.working, before.loaded};
    const std::vector<std::string> lines = linesOf(bytes);
    for (std::size_t entry = 0; entry < kPaletteSize; ++entry) {
        if (entry >= lines.size()) return expected.complete = false, expected;
        std::vector<std::string> fields = fieldsOf(lines[entry]);
        const bool short_ = fields.size() < 3;
        fields.resize(3);
        std::array<std::int16_t*, 3> components = {&expected.working.red[entry],
                                                   &expected.working.green[entry],
                                                   &expected.working.blue[entry]};
        try {
            for (std::size_t c = 0; c < 3; ++c) {
                *components[c] = roundToInteger(parseNumber(fields[c]));
                if (short_) return expected.complete = false, expected;
            }
        } catch (const Failure&) {
            return expected.complete = false, expected;
        }
        expected.loaded.copyEntryFrom(expected.working, static_cast<int>(entry));
    }
    return expected;
}

// Every entry different from anything a file gives lightly, so that "unchanged" shows.
void fillMarkerPalette(PaletteStore& store) {
    for (int i = 0; i < kPaletteSize; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        store.working.red[entry] = static_cast<std::int16_t>(-1000 - i);
        store.working.green[entry] = static_cast<std::int16_t>(2000 + i);
        store.working.blue[entry] = static_cast<std::int16_t>(-3000 - i);
    }
    store.loaded = store.working;
}

bool sameTable(const PaletteTable& a, const PaletteTable& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A machine that gives its keys as fast as the program takes them and, whenever the program
// waits with no key left, asks the test what comes next. It keeps only the message row.
class LoadMachine : public Machine {
public:
    explicit LoadMachine(std::function<void()> onWait) : onWait_(std::move(onWait)) {}

    void type(std::string_view text) {
        for (char ch : text) keys_.push_back(ordinaryKey(static_cast<std::uint8_t>(ch)));
    }
    void press(Key key) { keys_.push_back(key); }
    bool showsReadFailure() const { return messageRow_.find(kReadFailure) != std::string::npos; }
    // Inside the frame, as the long clear leaves it.
    bool messageRowIsBlank() const {
        return messageRow_.substr(1, 74).find_first_not_of(' ') == std::string::npos;
    }

    const std::string& row() const { return messageRow_; }
    bool hasGraphicsMode() const override { return true; }
    void present(const ScreenImage& screen, const Damage&) override {
        messageRow_.clear();
        for (int column = 1; column <= ScreenImage::kColumns; ++column) {
            messageRow_ += static_cast<char>(screen.cell(16, column).character);
        }
    }
    void finish(const ScreenImage&) override {}
    std::optional<Key> nextKey() override {
        if (keys_.empty()) return std::nullopt;
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void waitForInput(std::optional<Instant> deadline) override {
        if (!keys_.empty()) return;
        if (deadline) return sleepUntil(*deadline);
        onWait_();
        if (keys_.empty()) throw std::logic_error("the test gave no key to go on with");
    }
    Instant now() const override { return now_; }
    void sleepUntil(Instant deadline) override { now_ = std::max(now_, deadline); }
    void startTone(int, Instant) override {}
    void stopTone() override {}
    void consoleBeep() override {}
    void writeStandardOutput(std::string_view) override {}
    bool standardStreamsAreConsole() const override { return false; }

private:
    std::function<void()> onWait_;
    std::deque<Key> keys_;
    std::string messageRow_;
    Instant now_{0};
};

// Malformed files of many kinds, the same ones on every run.
class MalformedFiles {
public:
    // Kinds in rough proportion; the very long lines are few, as they cost the most to read.
    std::string next() {
        const std::size_t kind = pick(100);
        if (kind < 23) return randomBytes(pick(3000));
        if (kind < 25) return mapFile(255) + lastLineOfBlanks();
        if (kind < 45) return mapFile(256 + pick(60));
        if (kind < 60) return mutated(mapFile(256));
        if (kind < 62) return mapFile(pick(3)) + std::string(50000 + pick(100000), '7') + "\r\n";
        if (kind < 64) return linePastBlanks(kLongestLine - 12 + pick(12)) + mapFile(255);
        if (kind < 72) return withNuls(mapFile(256));
        if (kind < 78)
            return mapFile(pick(256)) + std::string(400, '9') + " 1 2\r\n" + mapFile(256);
        if (kind < 86) return hexadecimalForms(256);
        if (kind < 94) return withLineEnds(mapFile(256 + pick(4)));
        return mutated(mutated(mapFile(pick(300))));
    }

private:
    std::size_t pick(std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }
    std::string randomBytes(std::size_t length) {
        std::string bytes(length, '\0');
        for (char& byte : bytes) byte = static_cast<char>(pick(256));
        return bytes;
    }
    // Mostly what psave writes, now and then a value out of range or in another form.
    std::string component() {
        if (pick(400) != 0) return std::to_string(pick(256));
        switch (pick(4)) {
            case 0:
                return std::to_string(static_cast<int>(pick(65536)) - 32768);
            case 1:
                return std::to_string(static_cast<int>(pick(80000)) - 40000);
            case 2:
                return std::to_string(pick(1000)) + "." + std::to_string(pick(100)) + "E" +
                       std::to_string(static_cast<int>(pick(12)) - 6);
            default:
                return "-" + std::to_string(pick(256));
        }
    }
    std::string mapFile(std::size_t lines) {
        std::string text;
        for (std::size_t i = 0; i < lines; ++i) {
            text += component() + " " + component() + " " + component();
            if (pick(50) == 0) text += "  a comment, with 3 numbers 4";
            text += "\r\n";
        }
        return text;
    }
    std::string mutated(std::string text) {
        if (text.empty()) return randomBytes(pick(20));
        const std::size_t at = pick(text.size());
        switch (pick(4)) {
            case 0:
                return text.substr(0, at);
            case 1:
                return text.insert(at, 1, static_cast<char>(pick(256)));
            case 2:
                return text.erase(at, pick(40));
            default:
                return text.insert(at, randomBytes(pick(40)));
        }
    }
    // Near the longest line that is read, so that some fit and some do not.
    std::string linePastBlanks(std::size_t count) {
        return std::string(count, pick(2) == 0 ? ' ' : '\0') + "1 2 3\r\n";
    }
    // Blanks and NULs without a line end: no line at all.
    std::string lastLineOfBlanks() {
        std::string bytes(1 + pick(4), ' ');
        for (char& byte : bytes) byte = pick(3) == 0 ? '\0' : byte;
        return bytes;
    }
    std::string withNuls(std::string text) {
        for (std::size_t i = 0; i < 40 && !text.empty(); ++i)
            text.insert(pick(text.size()), 1, '\0');
        return text;
    }
    std::string hexadecimalForms(std::size_t lines) {
        static const std::vector<std::string> forms = {
            "&HFF",    "&HFFFF", "&H",  "&O777", "&",     "&17", "&HFFFFFFFFF",
            "&H7FFF%", "1&",     "12%", "0.5%",  "1E309", "-&H1"};
        std::string text;
        for (std::size_t i = 0; i < lines; ++i) {
            for (int c = 0; c < 3; ++c) text += forms[pick(forms.size())] + (c < 2 ? " " : "");
            text += "\r\n";
        }
        return text;
    }
    std::string withLineEnds(const std::string& text) {
        static const std::vector<std::string> ends = {"\n", "\r", "\r\n", "\n\r",
                                                      ",",  "\t", "\x1a"};
        const std::string end = ends[pick(ends.size())];
        std::string changed;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "\r\n") == 0) {
                changed += pick(20) == 0 ? ends[pick(ends.size())] : end;
                ++i;
            } else {
                changed += text[i];
            }
        }
        return changed;
    }

    std::mt19937_64 random_;

public:
    explicit MalformedFiles(unsigned seed) : random_(seed) {}
    std::string wellFormed() {
        std::string text;
        for (std::size_t i = 0; i < kPaletteSize; ++i) {
            text += std::to_string(i) + " " + std::to_string(pick(256)) + " 0\r\n";
        }
        return text;
    }
};

// 10,000 files in five shards, which run side by side under CTest.
class MalformedMaps : public ::testing::TestWithParam<unsigned> {};

TEST_P(MalformedMaps, EachLoadsWholeOrFailsWithTheTablesTheRulesGive) {
    constexpr int kFiles = 2000;
    TemporaryFolder folder;
    testing::InFolder inFolder(folder);
    const std::string path = "m";
    MalformedFiles files(20261222 + GetParam());
    PaletteStore* store = nullptr;
    int loaded = 0, failed = 0, done = 0;
    std::string bytes;
    bool dismissing = false;
    bool started = false, named = false;
    std::unique_ptr<LoadMachine> machine;

    // Each load answers the question with Enter alone: the palette name, which the first
    // load (of a well-formed file) set and which a failed load leaves as it was.
    auto startNextLoad = [&] {
        if (done == kFiles) return machine->press(ordinaryKey(27));
        bytes = files.next();
        testing::writeFileBytes(path, bytes);
        fillMarkerPalette(*store);
        machine->type("\r\r");
    };
    auto checkLoad = [&] {
        if (dismissing) {
            ASSERT_TRUE(machine->messageRowIsBlank()) << "file " << done << ": " << machine->row();
            dismissing = false;
            ++done;
            return startNextLoad();
        }
        PaletteStore before;
        fillMarkerPalette(before);
        const ExpectedLoad expected = expectedLoad(bytes, before);
        ASSERT_EQ(machine->showsReadFailure(), !expected.complete) << "file " << done;
        ASSERT_TRUE(sameTable(store->working, expected.working)) << "file " << done;
        ASSERT_TRUE(sameTable(store->loaded, expected.loaded)) << "file " << done;
        if (expected.complete) {
            ++loaded;
            ++done;
            return startNextLoad();
        }
        ++failed;
        dismissing = true;
        machine->type("x");
    };
    machine = std::make_unique<LoadMachine>([&] {
        if (!store) return;
        if (!started) {
            started = true;
            testing::writeFileBytes(path, files.wellFormed());
            return machine->type("\r" + path + "\r");
        }
        if (!named) {
            named = true;
            return startNextLoad();
        }
        checkLoad();
        if (::testing::Test::HasFatalFailure()) machine->press(ordinaryKey(27));
    });
    for (int i = 1; i < 7; ++i) machine->press(extendedKey(scan::kRight));  // to pload
    EXPECT_EQ(runKrombix(*machine, [&](PaletteStore& editorStore) { store = &editorStore; }), 0);
    EXPECT_EQ(done, kFiles);
    // Both outcomes must be well represented for the run to mean anything.
    EXPECT_GT(loaded, kFiles / 10);
    EXPECT_GT(failed, kFiles / 10);
}

INSTANTIATE_TEST_SUITE_P(Shards, MalformedMaps, ::testing::Range(0u, 5u));

// Every MAP file kept beside the project: loaded through the whole program, then saved back
// (the working table) and, after reset, saved again (the loaded copy).
TEST(SharedMaps, EachLoadsWholeOrFailsAndBothTablesSaveBackAsTheRulesGive) {
    const std::filesystem::path maps = KROMBIX_SHARED_MAPS;
    KROMBIX_NEEDS_COLLECTION(maps);
    TemporaryFolder folder;
    testing::InFolder inFolder(folder);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(maps)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string path = entry.path().string();
        const std::string bytes = testing::readFileBytes(path);
        // Loaded under a short name of its own, whatever the shared folder's path.
        testing::writeFileBytes("shared.map", bytes);
        PaletteStore before;  // all zero, as at start-up
        const ExpectedLoad expected = expectedLoad(bytes, before);
        const std::string working = folder.file("working.map");
        const std::string loaded = folder.file("loaded.map");

        Scenario scenario;
        scenario.select(7).enter().type("shared.map\r");
        if (!expected.complete) scenario.type("x");
        scenario.right().enter().type("working.map\r");                // psave
        scenario.right().enter().left().enter().type("loaded.map\r");  // reset, psave
        scenario.run();
        ASSERT_FALSE(scenario.ended()) << path;
        EXPECT_EQ(scenario.text(14, 54, 58), "PSAVE") << path << ": the loop went on";

        auto fileOf = [](const PaletteTable& table) {
            std::string text;
            for (std::size_t i = 0; i < kPaletteSize; ++i) {
                text += std::to_string(table.red[i]) + " " + std::to_string(table.green[i]) + " " +
                        std::to_string(table.blue[i]) + "\r\n";
            }
            return text;
        };
        EXPECT_EQ(testing::readFileBytes(working), fileOf(expected.working)) << path;
        EXPECT_EQ(testing::readFileBytes(loaded), fileOf(expected.loaded)) << path;
    }
    if (files == 0) GTEST_SKIP() << "no files in " << maps;
}

}  // namespace
}  // namespace krombix
