// SPDX-License-Identifier: GPL-2.0-or-later
// Files that other programs made, as Debian's packages and a public collection ship them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include "formats/palette_formats.h"
#include "gimp_gradient_reference.h"
#include "palette_fixtures.h"
#include "support/shared_collections.h"

namespace krombix {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;

const fs::path kGimpPalettes = "/usr/share/gimp/2.0/palettes";
const fs::path kGimpGradients = "/usr/share/gimp/2.0/gradients";
const fs::path kFlamePalettes = "/usr/share/flam3/flam3-palettes.xml";
const fs::path kSharedFormats = KROMBIX_SHARED_FORMATS;

// Each file with the ending in the folder and below it, read; how many there were.
int readEvery(const fs::path& folder, std::string_view ending) {
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ending) continue;
        SCOPED_TRACE(entry.path().string());
        const auto format = formatOfFileName(entry.path().string());
        EXPECT_TRUE(format.has_value());
        try {
            EXPECT_FALSE(readPalettes(*format, fileBytes(entry.path())).empty());
            ++read;
        } catch (const FormatError& failure) {
            ADD_FAILURE() << failure.message;
        }
    }
    return read;
}

TEST(RealFiles, EveryGimpPaletteAndGradientReads) {
    if (!fs::is_directory(kGimpPalettes) || !fs::is_directory(kGimpGradients)) {
        GTEST_SKIP() << "no GIMP palettes at " << kGimpPalettes << ": gimp-data is not installed";
    }
    // 40 and 70, and the 8 flags of the gradients' gimp-obsolete-files, in gimp-data 2.10.
    EXPECT_GE(readEvery(kGimpPalettes, ".gpl"), 40);
    EXPECT_GE(readEvery(kGimpGradients, ".ggr"), 70);
    const Palette bears =
        readPalettes(PaletteFormat::gimpPalette, fileBytes(kGimpPalettes / "Bears.gpl"))[0];
    EXPECT_EQ(bears.name, "Bears");
    EXPECT_EQ(bears.colours[0], (Rgb{8, 8, 8}));
}

// Entry k of the table against the reference reading at position k / 255; the two may round a
// component that lies on a half differently.
::testing::AssertionResult agreesWithTheReference(const fs::path& file, int entry) {
    const std::string bytes = fileBytes(file);
    const Rgb read = readPalettes(PaletteFormat::gimpGradient, bytes)[0].colours[entry];
    const auto expected = testing::ReferenceGradient(bytes).at(entry / 255.0);
    const int got[3] = {read.red, read.green, read.blue};
    for (int c = 0; c < 3; ++c) {
        if (std::abs(got[c] - expected[c] * 255) > 0.5 + 1e-6) {
            return ::testing::AssertionFailure()
                   << file.filename() << " entry " << entry << " component " << c << " is "
                   << got[c] << ", not " << expected[c] * 255;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(RealFiles, GradientsFromAHueToTheSameHueGoOnceRoundTheCircle) {
    if (!fs::is_directory(kGimpGradients)) GTEST_SKIP() << "gimp-data is not installed";
    for (const char* name : {"Full_saturation_spectrum_CCW.ggr", "Full_saturation_spectrum_CW.ggr",
                             "Pastel_Rainbow.ggr"}) {
        const fs::path file = kGimpGradients / name;
        for (int entry : {0, 1, 42, 43, 85, 127, 128, 170, 213, 254, 255}) {
            EXPECT_TRUE(agreesWithTheReference(file, entry));
        }
        const auto colours = readPalettes(PaletteFormat::gimpGradient, fileBytes(file))[0].colours;
        const std::set<std::tuple<int, int, int>> distinct = [&] {
            std::set<std::tuple<int, int, int>> seen;
            for (const Rgb& c : colours) seen.insert({c.red, c.green, c.blue});
            return seen;
        }();
        EXPECT_GT(distinct.size(), 200u) << name << ": a whole turn of hue";
    }
    // A third of the way round from red: green going counter-clockwise, blue clockwise.
    const auto ccw = readPalettes(PaletteFormat::gimpGradient,
                                  fileBytes(kGimpGradients / "Full_saturation_spectrum_CCW.ggr"));
    EXPECT_EQ(ccw[0].colours[85], (Rgb{0, 255, 0}));
    const auto cw = readPalettes(PaletteFormat::gimpGradient,
                                 fileBytes(kGimpGradients / "Full_saturation_spectrum_CW.ggr"));
    EXPECT_EQ(cw[0].colours[85], (Rgb{0, 0, 255}));
}

TEST(RealFiles, EveryGimpGradientAgreesWithTheReferenceAt16Entries) {
    if (!fs::is_directory(kGimpGradients)) GTEST_SKIP() << "gimp-data is not installed";
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kGimpGradients)) {
        if (entry.path().extension() != ".ggr") continue;
        for (int k = 0; k < 16; ++k) EXPECT_TRUE(agreesWithTheReference(entry.path(), k * 17));
        ++compared;
    }
    EXPECT_GE(compared, 70);
}

TEST(RealFiles, All701FlamePalettesReadUnderTheirNames) {
    if (!fs::exists(kFlamePalettes)) {
        GTEST_SKIP() << "no " << kFlamePalettes << ": flam3-palette is not installed";
    }
    const auto palettes = readPalettes(PaletteFormat::flame, fileBytes(kFlamePalettes));
    ASSERT_EQ(palettes.size(), 701u);
    EXPECT_EQ(palettes[0].name, "south-sea-bather");
    EXPECT_EQ(palettes[0].colours[0], (Rgb{0xb9, 0xea, 0xeb}));
    EXPECT_EQ(palettes[0].colours[255], (Rgb{0x5d, 0x59, 0x38}));
    for (const Palette& palette : palettes) EXPECT_FALSE(palette.name.empty());
}

TEST(RealFiles, TheCollectionsGradientsRead) {
    KROMBIX_NEEDS_COLLECTION(kSharedFormats);
    EXPECT_EQ(readEvery(kSharedFormats, ".ggr"), 3);
    for (const char* file : {"blatte1.ugr", "blatte2.ugr"}) {
        SCOPED_TRACE(file);
        const auto palettes =
            readPalettes(PaletteFormat::ultraFractalGradient, fileBytes(kSharedFormats / file));
        EXPECT_EQ(palettes.size(), 100u);
        std::set<std::string> names;
        for (const Palette& palette : palettes) names.insert(palette.name);
        EXPECT_EQ(names.size(), palettes.size()) << "each under its own title";
    }
    // blatte10 starts with color=3085069 at index 0: red 13, green 19, blue 47.
    const auto blatte = readPalettes(PaletteFormat::ultraFractalGradient,
                                     fileBytes(kSharedFormats / "blatte1.ugr"));
    EXPECT_EQ(blatte[0].name, "blatte10");
    EXPECT_EQ(blatte[0].colours[0], (Rgb{13, 19, 47}));
    // One segment from black, its middle at 0.236515, to white.
    const Palette untitled =
        readPalettes(PaletteFormat::gimpGradient, fileBytes(kSharedFormats / "Untitled.ggr"))[0];
    EXPECT_EQ(untitled.colours[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(untitled.colours[60].red, 127) << "just below the middle";
    EXPECT_EQ(untitled.colours[255], (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace krombix
