// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/paint_net_palette.h"
#include "palette_fixtures.h"
#include "support/shared_collections.h"

namespace krombix {
namespace {

using testing::fileBytes;
using testing::sameColours;
using testing::variedPalette;

TEST(PaletteFormats, TheEndingOfANameNamesTheFormatInEitherCase) {
    const std::pair<const char*, std::optional<PaletteFormat>> cases[] = {
        {"fire.map", PaletteFormat::map},
        {"dir.d/Fire.MAP", PaletteFormat::map},
        {"a.gpl", PaletteFormat::gimpPalette},
        {"a.ggr", PaletteFormat::gimpGradient},
        {"a.UGR", PaletteFormat::ultraFractalGradient},
        {"a.xml", PaletteFormat::flame},
        {"a.flame", PaletteFormat::flame},
        {"a.flam3", PaletteFormat::flame},
        {"a.act", PaletteFormat::adobeColourTable},
        {"a.pal", PaletteFormat::jascPalette},
        {"a.png", PaletteFormat::png},
        {"a.hex", PaletteFormat::lospecHex},
        {"a.TXT", PaletteFormat::paintNetPalette},
        {"a.css", PaletteFormat::cssProperties},
        {"a.aco", PaletteFormat::photoshopSwatches},
        {"a.ase", PaletteFormat::adobeSwatchExchange},
        {"a.doc", std::nullopt},
        {"map", std::nullopt},
        {".map", std::nullopt},
        {"a.map.bak", std::nullopt},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(formatOfFileName(name), format) << name;
    EXPECT_FALSE(canRead(PaletteFormat::png));
}

TEST(PaletteFormats, AnEndingAloneNamesItsFormat) {
    EXPECT_EQ(formatOfEnding(".GPL"), PaletteFormat::gimpPalette);
    EXPECT_EQ(formatOfEnding(".flam3"), PaletteFormat::flame);
    EXPECT_EQ(formatOfEnding("gpl"), std::nullopt) << "an ending starts with its dot";
    EXPECT_EQ(formatOfEnding(".map.bak"), std::nullopt);
    EXPECT_EQ(formatOfEnding(""), std::nullopt);
}

// The table that a format gives back: Paint.NET's keeps the first 96 entries, the rest black.
ColourTable keptBy(PaletteFormat format, ColourTable colours) {
    if (format == PaletteFormat::paintNetPalette) {
        std::fill(colours.begin() + kPaintNetColours, colours.end(), Rgb{});
    }
    return colours;
}

// Every format that can be read back gives the table that was written, names included where
// the format holds one.
TEST(PaletteFormats, EachWrittenFormatReadsBackToTheSameTable) {
    const Palette palette = variedPalette("Sunset & <sea>");
    int formats = 0;
    for (const PaletteFormatRow& row : paletteFormats()) {
        if (row.read == nullptr) continue;
        ++formats;
        SCOPED_TRACE(std::string(row.endings[0]));
        const auto back = readPalettes(row.format, writePalette(row.format, palette));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(sameColours(back[0].colours, keptBy(row.format, palette.colours)));
        if (row.holdsName) {
            EXPECT_EQ(back[0].name, palette.name);
        }
    }
    EXPECT_EQ(formats, 12);
}

// A byte-order mark before a text format's file changes nothing of what it reads.
TEST(PaletteFormats, EachTextFormatSkipsAByteOrderMark) {
    const Palette palette = variedPalette();
    for (const PaletteFormatRow& row : paletteFormats()) {
        if (!row.text) continue;
        SCOPED_TRACE(std::string(row.endings[0]));
        const std::string written = writePalette(row.format, palette);
        const auto plain = readPalettes(row.format, written);
        const auto marked = readPalettes(row.format, "\xEF\xBB\xBF" + written);
        EXPECT_EQ(marked[0].colours, plain[0].colours);
        EXPECT_EQ(marked[0].name, plain[0].name);
        EXPECT_EQ(testing::readingError(row.format, "\xFF\xFE" + written),
                  "UTF-16 text, which is not read: save the file as UTF-8");
    }
}

// Writing says what the file cannot hold: the name where it holds none, and what the format's
// own limits drop.
TEST(PaletteFormats, WritingSaysWhatTheFileDoesNotHold) {
    Palette palette = variedPalette("Sea \"blue\"");
    for (const PaletteFormatRow& row : paletteFormats()) {
        SCOPED_TRACE(std::string(row.endings[0]));
        const auto notes = writingNotes(row.format, palette);
        const std::string lost =
            "the name 'Sea \"blue\"' is not kept: " + std::string(row.endings[0]) +
            " files hold none";
        EXPECT_EQ(!notes.empty() && notes.front() == lost, !row.holdsName);
    }
    EXPECT_EQ(writingNotes(PaletteFormat::ultraFractalGradient, palette),
              (std::vector<std::string>{
                  "each \" of the title is written as ' (a title cannot hold \")"}));
    EXPECT_EQ(writingNotes(PaletteFormat::paintNetPalette, palette).back(),
              "entries 96 to 255 are cut: a Paint.NET palette holds 96 colours");
    palette.name.clear();
    EXPECT_TRUE(writingNotes(PaletteFormat::adobeColourTable, palette).empty());
    EXPECT_TRUE(writingNotes(PaletteFormat::gimpPalette, palette).empty());
}

TEST(PaletteFormats, RealMapFilesSurviveEveryFormatAndBack) {
    const std::filesystem::path maps = KROMBIX_SHARED_MAPS;
    KROMBIX_NEEDS_COLLECTION(maps);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(maps)) {
        if (entry.path().extension() != ".map") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<Palette> read;
        try {
            read = readPalettes(PaletteFormat::map, fileBytes(entry.path()));
        } catch (const FormatError&) {
            continue;  // the short files, which pload refuses too
        }
        ++checked;
        for (const PaletteFormatRow& row : paletteFormats()) {
            if (row.read == nullptr) continue;
            const auto written = writePalette(row.format, read[0]);
            const auto mapAgain =
                writePalette(PaletteFormat::map, readPalettes(row.format, written)[0]);
            EXPECT_EQ(readPalettes(PaletteFormat::map, mapAgain)[0].colours,
                      keptBy(row.format, read[0].colours))
                << row.endings[0];
        }
    }
    EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace krombix
