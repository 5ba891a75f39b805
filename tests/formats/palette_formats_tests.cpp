// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/palette_formats.h"

#include <gtest/gtest.h>

#include <filesystem>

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
        {"a.txt", std::nullopt},
        {"map", std::nullopt},
        {".map", std::nullopt},
        {"a.map.bak", std::nullopt},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(formatOfFileName(name), format) << name;
    EXPECT_FALSE(canRead(PaletteFormat::png));
}

// Every format that can be read back gives the table that was written, names included where
// the format holds one.
TEST(PaletteFormats, EachWrittenFormatReadsBackToTheSameTable) {
    const Palette palette = variedPalette("Sunset & <sea>");
    for (PaletteFormat format :
         {PaletteFormat::map, PaletteFormat::gimpPalette, PaletteFormat::gimpGradient,
          PaletteFormat::ultraFractalGradient, PaletteFormat::flame,
          PaletteFormat::adobeColourTable, PaletteFormat::jascPalette}) {
        SCOPED_TRACE(std::string(fileEnding(format)));
        const auto back = readPalettes(format, writePalette(format, palette));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(sameColours(back[0].colours, palette.colours));
        const bool holdsName = format != PaletteFormat::map &&
                               format != PaletteFormat::adobeColourTable &&
                               format != PaletteFormat::jascPalette;
        if (holdsName) {
            EXPECT_EQ(back[0].name, palette.name);
        }
    }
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
        for (PaletteFormat format : {PaletteFormat::gimpPalette, PaletteFormat::gimpGradient,
                                     PaletteFormat::ultraFractalGradient, PaletteFormat::flame,
                                     PaletteFormat::adobeColourTable, PaletteFormat::jascPalette}) {
            const auto written = writePalette(format, read[0]);
            const auto mapAgain =
                writePalette(PaletteFormat::map, readPalettes(format, written)[0]);
            EXPECT_EQ(readPalettes(PaletteFormat::map, mapAgain)[0].colours, read[0].colours)
                << fileEnding(format);
        }
    }
    EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace krombix
