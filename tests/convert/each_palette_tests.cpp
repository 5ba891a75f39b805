// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "convert/convert_fixture.h"
#include "convert/input_file.h"
#include "formats/palette_formats.h"

namespace krombix {
namespace {

constexpr std::string_view kThreeGradients =
    "a { gradient: title=\"First one\" index=0 color=255 }\n"
    "b { gradient: title=\"none\" index=0 color=65280 }\n"
    "c { gradient: title=\"First one\" index=0 color=16711680 }\n";

class EachPalette : public ConvertCommand {
protected:
    void SetUp() override {
        ConvertCommand::SetUp();
        fs::create_directory(file("out"));
    }
    std::string out(const std::string& name) const { return file("out/" + name); }
    std::vector<std::string> outNames() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_ / "out"))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(EachPalette, WritesEveryPaletteUnderShortNamesNeverOverAFileThere) {
    write("three.ugr", kThreeGradients);
    write("out/first_on.map", "kept");
    const ConvertReply reply = run({"--each", file("three.ugr"), file("out")});
    EXPECT_EQ(reply.exitStatus, 0) << reply.standardError;
    EXPECT_EQ(reply.standardOutput,
              out("First-2.map") + "\n" + out("palette.map") + "\n" + out("First-3.map") + "\n");
    EXPECT_EQ(read("out/first_on.map"), "kept");
    const auto palettes = readPalettes(PaletteFormat::ultraFractalGradient, kThreeGradients);
    EXPECT_EQ(read("out/First-2.map"), writePalette(PaletteFormat::map, palettes[0]));
    EXPECT_EQ(read("out/palette.map"), writePalette(PaletteFormat::map, palettes[1]));
    EXPECT_EQ(read("out/First-3.map"), writePalette(PaletteFormat::map, palettes[2]));

    // Again: new names beside the first run's files.
    ASSERT_EQ(run({"--each", file("three.ugr"), file("out") + "/"}).exitStatus, 0);
    EXPECT_EQ(outNames(),
              (std::vector<std::string>{"First-2.map", "First-3.map", "First-4.map", "First-5.map",
                                        "first_on.map", "palett-2.map", "palette.map"}));
}

TEST_F(EachPalette, APictureOrAPaletteFileOfOnePaletteGivesOneFile) {
    write("Warm Reds.gpl", "GIMP Palette\n255 0 0\n");
    const ConvertReply reply = run({"--each", file("Warm Reds.gpl"), file("out")});
    EXPECT_EQ(reply.standardOutput, out("Warm_Red.map") + "\n");
    EXPECT_EQ(reply.standardError, "krombix-convert: " + file("Warm Reds.gpl") +
                                       ": Warm Reds: 1 colours: entries 1 to 255 are black\n");
}

// A disk that fills at the second file.
class FillingDisk : public PosixFileSystem {
public:
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        if (++writes_ < 2) return PosixFileSystem::write(fd, bytes, size);
        errno = ENOSPC;
        return -1;
    }

private:
    int writes_ = 0;
};

TEST_F(EachPalette, FailuresGetOneLineAndStatusOneKeepingTheFilesWrittenBefore) {
    write("three.ugr", kThreeGradients);
    write("file.map", "not a folder");
    const std::pair<std::string, std::string> cases[] = {
        {file("absent"), file("absent") + ": No such file or directory"},
        {file("file.map"), file("file.map") + ": Not a directory"},
    };
    for (const auto& [folder, message] : cases) {
        const ConvertReply reply = run({"--each", file("three.ugr"), folder});
        EXPECT_EQ(reply.exitStatus, 1);
        EXPECT_EQ(reply.standardError, "krombix-convert: " + message + "\n");
    }
    EXPECT_EQ(run({"--each", file("absent.ugr"), file("out")}).standardError,
              "krombix-convert: " + file("absent.ugr") + ": No such file or directory\n");

    FillingDisk disk;
    const std::string in = file("three.ugr"), folder = file("out");
    const std::vector<const char*> arguments{"--each", in.c_str(), folder.c_str()};
    const ConvertReply reply = runConvert(arguments, disk);
    EXPECT_EQ(reply.exitStatus, 1);
    EXPECT_EQ(reply.standardOutput, out("First_on.map") + "\n");
    EXPECT_EQ(reply.standardError, "krombix-convert: " + out("palette.map") + ": Disk full\n");
    EXPECT_EQ(outNames(), std::vector<std::string>{"First_on.map"});
}

TEST_F(EachPalette, ArgumentsThatNameNoFolderGetStatusTwo) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--each", "a.ugr"}, "--each takes the file to read and the folder to write in"},
        {{"--each", "a.ugr", "b", "c"}, "--each takes the file to read and the folder to write in"},
        {{"--each", "--list", "a.ugr"}, "--list and --each are two different requests"},
        {{"--each", "--palette", "x", "a.ugr", "out"},
         "--each writes every palette; --palette has no place beside it"},
        {{"--each", "a.doc", "out"}, "a.doc: its ending names no palette format"},
    };
    for (const auto& [arguments, message] : cases) {
        const ConvertReply reply = run(arguments);
        EXPECT_EQ(reply.exitStatus, 2) << message;
        EXPECT_EQ(reply.standardError,
                  "krombix-convert: " + message + " (see krombix-convert --help)\n");
    }
}

TEST_F(EachPalette, TheFlamePalettesBecomeSevenHundredAndOneFilesOfTheirOwnBytes) {
    const std::string flames = "/usr/share/flam3/flam3-palettes.xml";
    if (!fs::exists(flames)) GTEST_SKIP() << "no " << flames << ": flam3-palette is not installed";
    const ConvertReply reply = run({"--each", flames, file("out")});
    ASSERT_EQ(reply.exitStatus, 0) << reply.standardError;
    const auto palettes = readPalettes(PaletteFormat::flame, readInputFile(fileSystem_, flames));
    std::istringstream paths(reply.standardOutput);
    std::set<std::string> lowerCaseNames;
    std::size_t count = 0;
    for (std::string path; std::getline(paths, path); ++count) {
        ASSERT_LT(count, palettes.size());
        const std::string name = fs::path(path).filename().string();
        EXPECT_LE(name.size(), 12u) << name;
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        EXPECT_TRUE(lowerCaseNames.insert(lower).second) << name;
        EXPECT_NE(lower, "none.map");
        ASSERT_EQ(read("out/" + name), writePalette(PaletteFormat::map, palettes[count])) << name;
    }
    EXPECT_EQ(count, 701u);
}

}  // namespace
}  // namespace krombix
