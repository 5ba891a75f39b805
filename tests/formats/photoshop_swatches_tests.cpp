// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/photoshop_swatches.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;
using testing::variedPalette;

std::string words(std::initializer_list<unsigned> values) {
    std::string bytes;
    for (unsigned v : values) {
        bytes += static_cast<char>(v >> 8 & 0xFF);
        bytes += static_cast<char>(v & 0xFF);
    }
    return bytes;
}

// A version 2 swatch's name: its length with the closing 0, the units, the 0.
std::string name(std::u16string_view text) {
    std::string bytes = words({0, static_cast<unsigned>(text.size() + 1)});
    for (char16_t c : text) bytes += words({c});
    return bytes + words({0});
}

TEST(PhotoshopSwatches, ReadsEachColourSpaceAndSaysHowItWasMadeRgb) {
    const std::string v1 = words({1, 7}) + words({0, 0xFFFF, 0x8080, 0, 0}) +  // RGB
                           words({1, 0x5555, 0xFFFF, 0xFFFF, 0}) +             // HSB: green
                           words({2, 0, 0xFFFF, 0xFFFF, 0xFFFF}) +             // CMYK: cyan
                           words({7, 10000, 0, 0, 0}) +                        // Lab: white
                           words({8, 2500, 0, 0, 0}) +                         // grey: 25 % ink
                           words({9, 0, 10000, 0, 0}) +                        // wide: magenta
                           words({3, 12, 0, 0, 0});                            // a colour book
    const Palette palette = readPhotoshopSwatches(v1);
    EXPECT_EQ(palette.colours[0], (Rgb{255, 128, 0}));
    EXPECT_EQ(palette.colours[1], (Rgb{0, 255, 0}));
    EXPECT_EQ(palette.colours[2], (Rgb{0, 255, 255}));
    EXPECT_EQ(palette.colours[3], (Rgb{255, 255, 255}));
    EXPECT_EQ(palette.colours[4], (Rgb{191, 191, 191}));
    EXPECT_EQ(palette.colours[5], (Rgb{255, 0, 255}));
    EXPECT_EQ(palette.colours[6], (Rgb{0, 0, 0}));
    EXPECT_EQ(palette.notes,
              (std::vector<std::string>{
                  "7 colours: entries 7 to 255 are black",
                  "2 colours in CMYK made RGB without a colour profile: red (1 - C)(1 - K), green "
                  "(1 - M)(1 - K), blue (1 - Y)(1 - K)",
                  "1 colour in Lab made sRGB: D50 white, Bradford-adapted to D65",
                  "1 colour in grey made RGB: the grey value taken as the share of black ink, 0 "
                  "white",
                  "1 colour in HSB made RGB",
                  "1 colour-book swatch is black: such a swatch holds no colour of its own"}));
}

TEST(PhotoshopSwatches, TakesTheNamedSecondListWhereThereAndWritesBoth) {
    const std::string v1 = words({1, 1, 0, 0xFFFF, 0, 0, 0});
    const std::string v2 = words({2, 1, 0, 0, 0xFFFF, 0, 0}) + name(u"Grün");
    EXPECT_EQ(readPhotoshopSwatches(v1 + v2).colours[0], (Rgb{0, 255, 0}));
    EXPECT_EQ(readPhotoshopSwatches(v2).colours[0], (Rgb{0, 255, 0})) << "the second alone";
    EXPECT_EQ(readPhotoshopSwatches(v2).notes.back(), "the swatches' names are not kept");

    const Palette palette = variedPalette();
    const std::string written = writePhotoshopSwatches(palette);
    EXPECT_EQ(written.substr(0, 14), words({1, 256, 0, 0, 0xFFFF, 0x0D0D, 0}));
    const std::size_t second = 4 + 256 * 10;
    EXPECT_EQ(written.substr(second, 4 + 10) + written.substr(second + 14, 4 + 16),
              words({2, 256, 0, 0, 0xFFFF, 0x0D0D, 0}) + name(u"Index 0"));
    EXPECT_EQ(readPhotoshopSwatches(written.substr(0, second)).colours, palette.colours);
    EXPECT_EQ(readPhotoshopSwatches(written).colours, palette.colours);
}

TEST(PhotoshopSwatches, RefusesMalformedFiles) {
    const std::string v1 = words({1, 1, 0, 0, 0, 0, 0});
    const std::pair<std::string, std::string> cases[] = {
        {"", "byte 0: the file ends inside the version"},
        {words({3, 1}), "not a Photoshop swatch file: version 3 (1 or 2 are read)"},
        {"8BCO", "not a Photoshop swatch file: version 14402 (1 or 2 are read)"},
        {words({1, 0}), "the file holds no swatch"},
        {words({1, 2, 0, 0, 0, 0, 0}),
         "byte 14: the file ends inside swatch 2 of the version 1 list"},
        {v1.substr(0, 9), "byte 9: the file ends inside swatch 1 of the version 1 list"},
        {v1 + words({1, 1}), "byte 14: what follows the version 1 list is no version 2 list"},
        {v1 + "x", "byte 15: the file ends inside the second list's version"},
        {words({2, 1, 0, 0, 0, 0, 0, 0, 3}) + words({65}),
         "byte 20: the file ends inside swatch 1 of the version 2 list's name"},
        {words({2, 1, 0, 0, 0, 0, 0, 0xFFFF, 0xFFFF}),
         "byte 18: the file ends inside swatch 1 of the version 2 list's name"},
        {v1 + words({0}), "byte 14: what follows the version 1 list is no version 2 list"},
        {words({2, 1, 0, 0, 0, 0, 0}) + name(u"a") + "zz",
         "byte 22: 2 bytes follow the last swatch"},
    };
    for (const auto& [bytes, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::photoshopSwatches, bytes), message);
    }
}

}  // namespace
}  // namespace krombix
