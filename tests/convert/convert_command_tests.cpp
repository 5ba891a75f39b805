// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/convert_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "convert/convert_fixture.h"
#include "formats/palette_formats.h"
#include "services/file_system.h"

namespace krombix {
namespace {

constexpr std::string_view kTwoReds = "GIMP Palette\nName: reds\n255 0 0 red\n128 0 0\n";
constexpr std::string_view kTwoGradients =
    "a { gradient: title=\"first\" index=0 color=255 }\n"
    "b { gradient: title=\"second\" index=0 color=65280 }\n";

TEST_F(ConvertCommand, ConvertsByTheNamesEndingsAndSaysWhatTheTableLacks) {
    write("reds.gpl", kTwoReds);
    const ConvertReply reply = run({file("reds.gpl"), file("reds.map")});
    EXPECT_EQ(reply.exitStatus, 0);
    EXPECT_EQ(reply.standardOutput, "");
    EXPECT_EQ(reply.standardError, "krombix-convert: " + file("reds.gpl") +
                                       ": 2 colours: entries 2 to 255 are black\n"
                                       "krombix-convert: " +
                                       file("reds.gpl") + ": the colours' names are not kept\n" +
                                       "krombix-convert: " + file("reds.map") +
                                       ": the name 'reds' is not kept: .map files hold none\n");
    const std::string map = read("reds.map");
    EXPECT_EQ(map.substr(0, 20), "255 0 0\r\n128 0 0\r\n0 ");

    // The palette keeps its name through a format that holds one.
    EXPECT_EQ(run({file("reds.map"), file("copy.ggr")}).exitStatus, 0);
    EXPECT_EQ(read("copy.ggr").substr(0, 25), "GIMP Gradient\nName: reds\n");
    // A name taken from the file's own name is no loss where the output holds none.
    EXPECT_EQ(run({file("reds.map"), file("copy.act")}).standardError, "");
    // What the output cannot hold of the palette, said under the output's name.
    write("quoted.gpl", "GIMP Palette\nName: a \"b\"\n1 2 3\n");
    EXPECT_EQ(run({file("quoted.gpl"), file("quoted.ugr")}).standardError,
              "krombix-convert: " + file("quoted.gpl") +
                  ": 1 colours: entries 1 to 255 are black\n" +
                  "krombix-convert: " + file("quoted.ugr") +
                  ": each \" of the title is written as ' (a title cannot hold \")\n");
}

TEST_F(ConvertCommand, AFileOfManyPalettesIsListedAndOneIsChosenByName) {
    write("two.ugr", kTwoGradients);
    EXPECT_EQ(run({"--list", file("two.ugr")}).standardOutput, "first\nsecond\n");

    const ConvertReply unchosen = run({file("two.ugr"), file("out.map")});
    EXPECT_EQ(unchosen.exitStatus, 1);
    EXPECT_EQ(unchosen.standardError,
              "krombix-convert: " + file("two.ugr") +
                  ": holds 2 palettes: choose one with --palette NAME (see --list)\n");

    EXPECT_EQ(run({"--palette", "second", file("two.ugr"), file("out.act")}).exitStatus, 0);
    EXPECT_EQ(read("out.act").substr(0, 3), std::string("\0\xFF\0", 3));
    EXPECT_EQ(run({"--palette=first", file("two.ugr"), file("out.act")}).exitStatus, 0);
    EXPECT_EQ(read("out.act").substr(0, 3), std::string("\xFF\0\0", 3));

    const ConvertReply missing = run({"--palette", "third", file("two.ugr"), file("x.map")});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.standardError, "krombix-convert: " + file("two.ugr") +
                                         ": holds no palette named 'third' (see --list)\n");
}

// A name may carry what a terminal takes for commands, and a line end: each is listed as text
// on one line, written so, and chosen by what is listed.
TEST_F(ConvertCommand, NamesWithControlCharactersAreListedWrittenAndChosenAsText) {
    write("title.ggr", std::string("GIMP Gradient\nName: \x1b]0;owned\x07\x1b[2J") + '\0' +
                           "end\n1\n0 0.5 1 0 0 0 1 1 1 1 1 0 0\n");
    const ConvertReply listed = run({"--list", file("title.ggr")});
    EXPECT_EQ(listed.exitStatus, 0);
    EXPECT_EQ(listed.standardOutput, "?]0;owned??[2J?end\n");
    EXPECT_EQ(run({file("title.ggr"), file("title.gpl")}).exitStatus, 0);
    EXPECT_EQ(read("title.gpl").substr(0, 38), "GIMP Palette\nName: ?]0;owned??[2J?end\n");

    const std::string data =
        std::string(" data=\"00") + "%s" + std::string(255 * 8 + 4, '0') + "\"/>\n";
    auto palette = [&](std::string name, std::string red) {
        std::string text = "<palette name=\"" + name + "\"" + data;
        text.replace(text.find("%s"), 2, red);
        return text;
    };
    write("lines.xml", "<palettes>\n" + palette("a&#10;b", "01") + palette("b", "02") +
                           palette("&#x9b;2J", "03") + "</palettes>\n");
    EXPECT_EQ(run({"--list", file("lines.xml")}).standardOutput, "a?b\nb\n?2J\n");
    const std::pair<std::string, char> chosen[] = {{"b", '\x02'}, {"a?b", '\x01'}, {"?2J", '\x03'}};
    for (const auto& [name, red] : chosen) {
        EXPECT_EQ(run({"--palette", name, file("lines.xml"), file("out.act")}).exitStatus, 0);
        EXPECT_EQ(read("out.act")[0], red) << name;
    }

    // The file's own name in a message is text too.
    const ConvertReply missing = run({file("gone\x1b[2J.gpl"), file("out.map")});
    EXPECT_EQ(missing.standardError,
              "krombix-convert: " + file("gone?[2J.gpl") + ": No such file or directory\n");
}

// Gradients 1 to 4 start with red 1 to 4; a later "x" takes a suffix that an earlier palette
// has as its own name.
constexpr std::string_view kSameNames =
    "a { gradient: title=\"x\" index=0 color=1 }\n"
    "b { gradient: title=\"x\" index=0 color=2 }\n"
    "c { gradient: title=\"x-2\" index=0 color=3 }\n"
    "d { gradient: title=\"#1\" index=0 color=4 }\n";

TEST_F(ConvertCommand, PalettesOfOneNameAreListedWithSuffixesAndEachCanBeChosen) {
    write("same.ugr", kSameNames);
    EXPECT_EQ(run({"--list", file("same.ugr")}).standardOutput, "x\nx-2\nx-2-2\n#1\n");
    const std::pair<std::string, char> chosen[] = {
        {"x", '\x01'}, {"x-2-2", '\x03'}, {"#2", '\x02'}, {"#3", '\x03'}, {"#4", '\x04'}};
    for (const auto& [name, red] : chosen) {
        const ConvertReply reply = run({"--palette", name, file("same.ugr"), file("out.act")});
        EXPECT_EQ(reply.exitStatus, 0) << reply.standardError;
        EXPECT_EQ(read("out.act")[0], red) << name;
    }
    // A suffix keeps to the listing; the palette converted keeps its own name.
    EXPECT_EQ(run({"--palette", "#2", file("same.ugr"), file("second.gpl")}).exitStatus, 0);
    EXPECT_EQ(read("second.gpl").substr(0, 21), "GIMP Palette\nName: x\n");

    const std::pair<std::string, std::string> refused[] = {
        {"x-2",
         "'x-2' stands for #2 'x-2' and #3 'x-2-2': choose one by its number, as --palette '#2'"},
        {"#1", "'#1' stands for #1 'x' and #4 '#1': choose one by its number, as --palette '#1'"},
        {"#5", "holds 4 palettes: there is no #5 (see --list)"},
        {"#0", "holds 4 palettes: there is no #0 (see --list)"},
        {"x-3", "holds no palette named 'x-3' (see --list)"},
    };
    for (const auto& [name, why] : refused) {
        const ConvertReply reply = run({"--palette", name, file("same.ugr"), file("no.act")});
        EXPECT_EQ(reply.exitStatus, 1) << name;
        EXPECT_EQ(reply.standardError, "krombix-convert: " + file("same.ugr") + ": " + why + "\n");
    }
    EXPECT_FALSE(fs::exists(file("no.act")));
}

// flam3-palette's library holds four palettes named no-name, of which only the first could be
// had by name.
TEST_F(ConvertCommand, EachOfTheFourNoNamePalettesOfTheFlameLibraryIsConverted) {
    const std::string library = "/usr/share/flam3/flam3-palettes.xml";
    if (!fs::exists(library)) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string_view(ci) == "true") FAIL() << library << " is missing";
        GTEST_SKIP() << "no " << library << ": flam3-palette is not installed";
    }
    const std::string listed = run({"--list", library}).standardOutput;
    std::istringstream lines(listed);
    std::vector<std::size_t> numbers;
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.starts_with("no-name")) numbers.push_back(number);
    }
    ASSERT_EQ(numbers.size(), 4u) << listed;
    std::ostringstream bytes;
    bytes << std::ifstream(library, std::ios::binary).rdbuf();
    const auto palettes = readPalettes(PaletteFormat::flame, bytes.str());
    const std::string names[] = {"no-name", "no-name-2", "no-name-3", "no-name-4"};
    std::set<std::string> tables;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const ConvertReply reply = run({"--palette", names[i], library, file(names[i] + ".act")});
        ASSERT_EQ(reply.exitStatus, 0) << reply.standardError;
        const auto converted =
            readPalettes(PaletteFormat::adobeColourTable, read(names[i] + ".act"))[0];
        EXPECT_EQ(converted.colours, palettes[numbers[i] - 1].colours);
        tables.insert(read(names[i] + ".act"));
    }
    EXPECT_EQ(tables.size(), 4u) << "four different palettes";
}

// Each failure says one line and leaves no output: neither a new file nor a changed old one.
TEST_F(ConvertCommand, BadInputGetsOneLineStatusOneAndNoOutputFile) {
    write("short.map", "1 2 3\n");
    write("bad.pal", "JASC-PAL\n0100\n99999\n");
    write("cut.ggr", "GIMP Gradient\n2\n0 0.5 1 0 0 0 1 1 1 1 1 0 0\n");
    write("open.ugr", "g { gradient: index=0 color=0");
    write("short.act", std::string(767, '\0'));
    write("wide.xml", "<palette count=\"1\">1a2b3c4d5e</palette>");
    write("old.gpl", "kept as it was");
    fs::create_directory(file("folder.map"));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{file("short.map"), file("new.gpl")},
         file("short.map") + ": the file ends after 1 lines: a MAP file has 256"},
        {{file("bad.pal"), file("old.gpl")},
         file("bad.pal") + ": line 3: a count of 99999 colours is outside 1..256"},
        {{file("cut.ggr"), file("new.map")},
         file("cut.ggr") + ": the file ends after 1 of 2 segments"},
        {{file("open.ugr"), file("new.map")},
         file("open.ugr") + ": the file ends inside the gradient 'g'"},
        {{file("short.act"), file("new.map")},
         file("short.act") + ": an Adobe colour table is 768 or 772 bytes long, not 767"},
        {{file("wide.xml"), file("new.map")},
         file("wide.xml") + ": line 1: a palette of 1 colours has 6 digits, not 10"},
        {{file("absent.map"), file("new.gpl")}, file("absent.map") + ": No such file or directory"},
        {{file("folder.map"), file("new.gpl")},
         file("folder.map") + ": a folder, not a palette file"},
        {{file("old.gpl"), file("new.map")},
         file("old.gpl") + ": line 1: not a GIMP palette (it starts with 'GIMP Palette')"},
    };
    for (const auto& [arguments, message] : cases) {
        const ConvertReply reply = run(arguments);
        EXPECT_EQ(reply.exitStatus, 1) << message;
        EXPECT_EQ(reply.standardError, "krombix-convert: " + message + "\n");
        EXPECT_EQ(reply.standardOutput, "");
    }
    EXPECT_EQ(read("old.gpl"), "kept as it was");
    EXPECT_EQ(names(),
              (std::vector<std::string>{"bad.pal", "cut.ggr", "folder.map", "old.gpl", "open.ugr",
                                        "short.act", "short.map", "wide.xml"}));
}

TEST_F(ConvertCommand, ADeviceIsRefusedUnread) {
    const ConvertReply reply = run({"--list", "/dev/zero"});
    EXPECT_EQ(reply.exitStatus, 2) << "no ending, no format";
    EXPECT_EQ(run({"--palette", "x", "/dev/zero", "out.map"}).exitStatus, 2);
    // A device under a palette's name is not read on and on.
    fs::create_symlink("/dev/zero", file("zero.map"));
    const ConvertReply device = run({file("zero.map"), file("out.gpl")});
    EXPECT_EQ(device.exitStatus, 1);
    EXPECT_EQ(device.standardError,
              "krombix-convert: " + file("zero.map") + ": not a regular file\n");
}

TEST_F(ConvertCommand, ArgumentsThatNameNoConversionGetStatusTwo) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "give the file to read and the file to write"},
        {{"in.map"}, "give the file to read and the file to write"},
        {{"a.map", "b.map", "c.map"}, "give the file to read and the file to write"},
        {{"--list"}, "--list takes one file"},
        {{"--list", "a.ugr", "--palette", "x"},
         "--list names every palette; --palette has no place beside it"},
        {{"a.map", "b.map", "--palette"}, "--palette needs a name"},
        {{"-x", "a.map", "b.map"}, "unknown option -x"},
        {{"a.doc", "b.map"}, "a.doc: its ending names no palette format"},
        {{"a.map", "b"}, "b: its ending names no palette format"},
    };
    for (const auto& [arguments, message] : cases) {
        const ConvertReply reply = run(arguments);
        EXPECT_EQ(reply.exitStatus, 2) << message;
        EXPECT_EQ(reply.standardError,
                  "krombix-convert: " + message + " (see krombix-convert --help)\n");
    }
    EXPECT_EQ(run({"--help"}).exitStatus, 0);
    EXPECT_NE(run({"--help"}).standardOutput.find("Usage: krombix-convert"), std::string::npos);
    // The usage lists every format of the library's table, each on a line of its own.
    const std::string usage = run({"--help"}).standardOutput;
    for (const PaletteFormatRow& row : paletteFormats()) {
        EXPECT_NE(usage.find("\n  " + std::string(row.endings[0])), std::string::npos)
            << row.endings[0];
        EXPECT_NE(usage.find(std::string(row.summary) + "\n"), std::string::npos) << row.summary;
    }
    EXPECT_EQ(run({"--version"}).standardOutput, "krombix-convert " KROMBIX_VERSION "\n");
}

// A disk that fills while the output is written.
class FullDisk : public PosixFileSystem {
public:
    ssize_t write(int, const void*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

TEST_F(ConvertCommand, AFailedWriteLeavesTheOldOutputAsItWasAndNoNewFile) {
    write("reds.gpl", kTwoReds);
    write("old.map", "the old palette");
    FullDisk full;
    std::vector<const char*> arguments;
    const std::string in = file("reds.gpl"), out = file("old.map"), fresh = file("new.png");
    for (const std::string* argument : {&in, &out}) arguments.push_back(argument->c_str());
    const ConvertReply reply = runConvert(arguments, full);
    EXPECT_EQ(reply.exitStatus, 1);
    EXPECT_EQ(reply.standardError, "krombix-convert: " + out + ": Disk full\n");
    arguments[1] = fresh.c_str();
    EXPECT_EQ(runConvert(arguments, full).exitStatus, 1);
    EXPECT_EQ(read("old.map"), "the old palette");
    EXPECT_EQ(names(), (std::vector<std::string>{"old.map", "reds.gpl"}));
}

}  // namespace
}  // namespace krombix
