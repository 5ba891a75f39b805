// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "formats/map_palette.h"
#include "state/palette_store.h"
#include "support/scenario.h"
#include "support/shared_collections.h"

namespace krombix::testing {
namespace {

constexpr int kLoad = 7;
constexpr int kSave = 8;
const char* kReadFailure = "UNABLE TO READ FILE FROM DISK - HIT ANY KEY";

// A MAP file as the program writes it: "R G B" lines ended by CR LF.
std::string mapText(const std::vector<std::array<int, 3>>& entries) {
    std::string text;
    for (const auto& [red, green, blue] : entries) {
        text +=
            std::to_string(red) + " " + std::to_string(green) + " " + std::to_string(blue) + "\r\n";
    }
    return text;
}

std::vector<std::array<int, 3>> entriesOf(const PaletteTable& table) {
    std::vector<std::array<int, 3>> entries;
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        entries.push_back({table.red[i], table.green[i], table.blue[i]});
    }
    return entries;
}

// The lines of a file, whatever ends them.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char ch = bytes[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line.push_back(ch);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// What a MAP line holds: its first three numbers, or nothing when it has fewer.
std::optional<std::array<int, 3>> firstThreeNumbers(const std::string& line) {
    std::istringstream in(line);
    std::array<int, 3> values{};
    for (int& value : values) {
        if (!(in >> value)) return std::nullopt;
    }
    return values;
}

// Loads `source`, then saves the working table to `copy` so the test can read it.
Scenario& loadThenSave(Scenario& scenario, const std::string& source, const std::string& copy) {
    scenario.select(kLoad).enter().type(source + "\r");
    scenario.right().enter().type(copy + "\r");
    return scenario;
}

TEST(MapFiles, SaveAndLoadRoundTripTheWholeSigned16BitRange) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    PaletteTable values;
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        values.red[i] = static_cast<std::int16_t>(-32768 + static_cast<int>(i) * 257);
        values.green[i] = static_cast<std::int16_t>(32767 - static_cast<int>(i) * 131);
        values.blue[i] = static_cast<std::int16_t>(static_cast<int>(i) - 128);
    }
    std::filesystem::create_directory(folder.file("saved"));
    std::string first = folder.file("first.map");
    std::string second = folder.file("saved/second.map");
    Scenario scenario;
    // Save, zero the palette, load the file back by its name (the empty answer), save again.
    scenario.select(kSave).enter().type("first.map\r").type("0y");
    scenario.left().enter().type("\r").right().enter().type("saved/second.map\r");
    scenario.run([&](PaletteStore& store) { store.working = values; });

    EXPECT_EQ(readFileBytes(first), mapText(entriesOf(values)));
    EXPECT_EQ(readFileBytes(second), readFileBytes(first));
    EXPECT_EQ(scenario.text(12, 28, 38), "/SECOND.MAP") << "the last 12 characters, upper-cased";
}

// The converter's MAP files are byte for byte what psave writes, so a palette converted and one
// saved in the editor cannot drift apart.
TEST(MapFiles, TheConverterWritesTheBytesPsaveWrites) {
    TemporaryFolder folder;
    Palette palette;
    PaletteTable values;
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        palette.colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                              static_cast<std::uint8_t>(i * 7 % 256)};
        values.red[i] = palette.colours[i].red;
        values.green[i] = palette.colours[i].green;
        values.blue[i] = palette.colours[i].blue;
    }
    const std::string saved = folder.file("saved.map");
    Scenario scenario;
    scenario.select(kSave).enter().type(saved + "\r");
    scenario.run([&](PaletteStore& store) { store.working = values; });

    EXPECT_EQ(readFileBytes(saved), writeMapPalette(palette));
}

TEST(MapFiles, AFileOfThreeHundredLinesLoadsItsFirst256) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    std::vector<std::array<int, 3>> lines;
    for (int i = 0; i < 300; ++i) lines.push_back({i, 300 - i, i % 7});
    writeFileBytes(folder.file("long.map"), mapText(lines));
    Scenario scenario;
    loadThenSave(scenario, "long.map", "copy.map").run();
    lines.resize(256);
    EXPECT_EQ(readFileBytes(folder.file("copy.map")), mapText(lines));
    EXPECT_TRUE(scenario.machine().beeps().empty());
}

TEST(MapFiles, EveryRealMapLoadsTheFirstThreeNumbersOfEachLine) {
    std::filesystem::path maps = KROMBIX_SHARED_MAPS;
    KROMBIX_NEEDS_COLLECTION(maps);
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(maps)) {
        if (file.path().extension() != ".map") continue;
        ++checked;
        SCOPED_TRACE(file.path().filename().string());
        std::vector<std::string> lines = linesOf(readFileBytes(file.path().string()));
        std::vector<std::array<int, 3>> expected;
        for (const std::string& line : lines) {
            if (expected.size() == kPaletteSize) break;
            auto values = firstThreeNumbers(line);
            if (!values) break;
            expected.push_back(*values);
        }
        bool complete = expected.size() == kPaletteSize;

        TemporaryFolder folder;
        InFolder inFolder(folder);
        // Loaded under a short name of its own, whatever the shared folder's path.
        writeFileBytes("shared.map", readFileBytes(file.path().string()));
        Scenario scenario;
        scenario.select(kLoad).enter().type("shared.map\r");
        if (!complete) {
            // The failure message waits for a key; the copy is saved under a typed name.
            Scenario showing;
            showing.select(kLoad).enter().type("shared.map\r").run();
            EXPECT_EQ(showing.text(16, 15, 57), kReadFailure);
            EXPECT_EQ(showing.text(12, 27, 30), "NONE") << "the palette name is unchanged";
            scenario.type(" ");
        }
        scenario.right().enter().type("copy.map\r");
        // Reset brings back the loaded copy: the same entries, without a failing line's red.
        scenario.right().enter().left().enter().type("loaded.map\r");
        scenario.run();

        std::vector<std::array<int, 3>> working = expected;
        std::vector<std::array<int, 3>> loaded = expected;
        if (!complete) {
            std::istringstream failing(expected.size() < lines.size() ? lines[expected.size()]
                                                                      : "");
            int red = 0;
            failing >> red;
            working.push_back({red, 0, 0});
            loaded.push_back({0, 0, 0});
        }
        working.resize(kPaletteSize, {0, 0, 0});
        loaded.resize(kPaletteSize, {0, 0, 0});
        EXPECT_EQ(readFileBytes(folder.file("copy.map")), mapText(working));
        EXPECT_EQ(readFileBytes(folder.file("loaded.map")), mapText(loaded));
    }
    EXPECT_GT(checked, 0);
}

TEST(MapFiles, AnEmptyAnswerAfterALoadSavesOverTheSameFile) {
    TemporaryFolder folder;
    InFolder inFolder(folder);
    std::vector<std::array<int, 3>> lines(256, {8, 16, 24});
    std::string original = mapText(lines);
    writeFileBytes(folder.file("same.map"), "8 16 24 and a comment\n" + original.substr(9));
    Scenario scenario;
    scenario.select(kLoad).enter().type("same.map\r").right().enter().type("\r");
    scenario.run();
    EXPECT_EQ(readFileBytes(folder.file("same.map")), original);
}

TEST(MapFiles, MalformedLinesFailTheLoadAtTheirEntry) {
    struct Case {
        const char* name;
        std::string bytes;
        std::array<int, 3> shownEntryZero;
    };
    const Case cases[] = {
        {"empty file", "", {0, 0, 0}},
        {"two numbers", "10 20\r\n", {10, 0, 0}},
        {"overflowing component", "40000 0 0\r\n", {0, 0, 0}},
        {"type mismatch", "5 0.5% 0\r\n", {5, 0, 0}},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        InFolder inFolder(folder);
        writeFileBytes(folder.file("bad.map"), c.bytes);
        Scenario scenario;
        scenario.select(kLoad).enter().type("bad.map\r").run();
        EXPECT_EQ(scenario.text(16, 15, 57), kReadFailure) << c.name;
        ASSERT_FALSE(scenario.ended()) << c.name;
        Scenario after;
        after.select(kLoad).enter().type("bad.map\r").type("x").run();
        EXPECT_EQ(after.text(16, 3, 60), std::string(58, ' ')) << c.name;
        std::string cell = after.text(10, 56, 69);
        std::array<int, 3> shown{};
        std::sscanf(cell.c_str(), "%d %d %d", &shown[0], &shown[1], &shown[2]);
        EXPECT_EQ(shown, c.shownEntryZero) << c.name;
    }
}

}  // namespace
}  // namespace krombix::testing
