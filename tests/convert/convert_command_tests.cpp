// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/convert_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
                                       file("reds.gpl") + ": the colours' names are not kept\n");
    const std::string map = read("reds.map");
    EXPECT_EQ(map.substr(0, 20), "255 0 0\r\n128 0 0\r\n0 ");

    // The palette keeps its name through a format that holds one.
    EXPECT_EQ(run({file("reds.map"), file("copy.ggr")}).exitStatus, 0);
    EXPECT_EQ(read("copy.ggr").substr(0, 25), "GIMP Gradient\nName: reds\n");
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
        {{"a.txt", "b.map"}, "a.txt: its ending names no palette format"},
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
