// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/picture_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "formats/colour_path.h"
#include "formats/photo_like_picture.h"

namespace krombix {
namespace {

Palette paletteOf(const std::vector<std::uint8_t>& rgba, std::size_t width) {
    PictureColours colours(width);
    for (std::size_t at = 0; at < rgba.size(); at += width * 4) colours.addRow(&rgba[at]);
    return colours.palette();
}

void addPixel(std::vector<std::uint8_t>& rgba, const Rgb& c, std::uint8_t alpha = 255) {
    rgba.insert(rgba.end(), {c.red, c.green, c.blue, alpha});
}

std::vector<Rgb> entries(const Palette& palette, std::size_t count) {
    return {palette.colours.begin(), palette.colours.begin() + static_cast<std::ptrdiff_t>(count)};
}

double meanNeighbourDistance(const std::vector<Rgb>& colours) {
    double total = 0;
    for (std::size_t i = 1; i < colours.size(); ++i)
        total += colourDistance(colours[i - 1], colours[i]);
    return total / static_cast<double>(colours.size() - 1);
}

double hue(const Rgb& c) {
    const double r = c.red, g = c.green, b = c.blue;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == low) return 0;
    double h = high == r   ? (g - b) / (high - low)
               : high == g ? 2 + (b - r) / (high - low)
                           : 4 + (r - g) / (high - low);
    return h < 0 ? h + 6 : h;
}

int lightness(const Rgb& c) {
    return 299 * c.red + 587 * c.green + 114 * c.blue;
}

TEST(PictureColours, AFewColoursAreGivenExactlyInTheOrderFirstSeenTheRestBlack) {
    // Rows from the top, each from the left; repeats and transparent pixels add nothing.
    const std::vector<Rgb> colours = {{9, 8, 7}, {255, 255, 255}, {0, 0, 0}, {1, 2, 3}};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const std::size_t index = static_cast<std::size_t>(std::min(y * 2 + x / 3, 3));
            addPixel(rgba, colours[index], x == 4 ? 0 : 255);
        }
    }
    const Palette palette = paletteOf(rgba, 5);
    EXPECT_EQ(entries(palette, 4), colours);
    for (std::size_t i = 4; i < kTableSize; ++i) ASSERT_EQ(palette.colours[i], Rgb{}) << i;
    EXPECT_EQ(palette.notes, (std::vector<std::string>{"4 colours: entries 4 to 255 are black",
                                                       "3 transparent pixels are left out"}));
}

TEST(PictureColours, ExactlyTwoHundredAndFiftySixColoursStayAsTheyAre) {
    std::vector<std::uint8_t> rgba;
    for (int i = 255; i >= 0; --i) addPixel(rgba, {static_cast<std::uint8_t>(i), 7, 0});
    const Palette palette = paletteOf(rgba, 64);
    for (int i = 0; i < kTableSize; ++i)
        ASSERT_EQ(palette.colours[static_cast<std::size_t>(i)].red, 255 - i);
    EXPECT_TRUE(palette.notes.empty());
}

TEST(PictureColours, APaletteStripGivesItsColumnsRepeatsAndAll) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < kTableSize; ++x) addPixel(row, {static_cast<std::uint8_t>(x % 3), 0, 0});
    std::vector<std::uint8_t> strip;
    for (int y = 0; y < 16; ++y) strip.insert(strip.end(), row.begin(), row.end());
    const Palette palette = paletteOf(strip, kTableSize);
    for (int x = 0; x < kTableSize; ++x)
        ASSERT_EQ(palette.colours[static_cast<std::size_t>(x)].red, x % 3) << x;
    EXPECT_TRUE(palette.notes.empty());

    // One pixel otherwise makes it a picture of 3 colours.
    strip[1024 * 7 + 5 * 4 + 1] = 9;
    EXPECT_EQ(entries(paletteOf(strip, kTableSize), 4),
              (std::vector<Rgb>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 9, 0}}));
}

TEST(PictureColours, APhotoGivesDistinctColoursOrderedSoThatNeighboursAreAlike) {
    const Palette palette = paletteOf(testing::photoLikePicture(400, 300), 400);
    const std::vector<Rgb> colours = entries(palette, kTableSize);
    const auto key = [](const Rgb& c) { return c.red << 16 | c.green << 8 | c.blue; };
    std::set<int> distinct;
    for (const Rgb& c : colours) distinct.insert(key(c));
    EXPECT_EQ(distinct.size(), 256u);
    for (const Rgb& c : colours) ASSERT_GE(lightness(c), lightness(colours[0]));

    std::vector<Rgb> byHue = colours;
    std::stable_sort(byHue.begin(), byHue.end(),
                     [](const Rgb& a, const Rgb& b) { return hue(a) < hue(b); });
    const double path = meanNeighbourDistance(colours), hues = meanNeighbourDistance(byHue);
    EXPECT_LT(path, hues) << "path " << path << ", sorted by hue " << hues;
    EXPECT_EQ(palette.notes, std::vector<std::string>{"more than 256 colours: 256 made by median "
                                                      "cut, ordered so that neighbours are alike"});
}

// Hundreds of colours within a few cubes of the colour space are cut one by one.
TEST(PictureColours, ManyColoursCloseTogetherStillGiveDistinctEntries) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 400; ++i) {
        addPixel(rgba, {static_cast<std::uint8_t>(100 + i % 8),
                        static_cast<std::uint8_t>(i / 8 % 8), static_cast<std::uint8_t>(i / 64)});
    }
    const Palette palette = paletteOf(rgba, 20);
    std::set<std::tuple<int, int, int>> distinct;
    for (const Rgb& c : palette.colours) distinct.insert({c.red, c.green, c.blue});
    EXPECT_EQ(distinct.size(), 256u);
}

TEST(PictureColours, APictureWithNothingToSeeIsRefused) {
    std::vector<std::uint8_t> clear;
    for (int i = 0; i < 6; ++i) addPixel(clear, {200, 10, 10}, 0);
    try {
        paletteOf(clear, 3);
        ADD_FAILURE() << "read";
    } catch (const FormatError& failure) {
        EXPECT_EQ(failure.message, "every pixel of the picture is transparent");
    }
}

}  // namespace
}  // namespace krombix
