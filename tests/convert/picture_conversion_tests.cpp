// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "convert/convert_fixture.h"
#include "convert/picture_writers.h"
#include "formats/map_palette.h"
#include "formats/palette_formats.h"
#include "formats/photo_like_picture.h"
#include "formats/png_palette.h"
#include "services/png_image.h"

namespace krombix {
namespace {

// 17 colours, each in a block of the picture, in rows of blocks from the top left.
std::vector<Rgb> seventeenColours() {
    std::vector<Rgb> colours;
    for (int i = 0; i < 17; ++i) {
        colours.push_back({static_cast<std::uint8_t>(i * 15),
                           static_cast<std::uint8_t>(255 - i * 7),
                           static_cast<std::uint8_t>(i % 2 ? 200 : i * 3)});
    }
    return colours;
}

constexpr int kBlocksWide = 5, kBlock = 4;
constexpr int kWide = kBlocksWide * kBlock, kHigh = 4 * kBlock;

std::vector<std::uint8_t> blocksOf(const std::vector<Rgb>& colours) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            const std::size_t block =
                static_cast<std::size_t>(y / kBlock * kBlocksWide + x / kBlock);
            const Rgb c = block < colours.size() ? colours[block] : colours.back();
            rgba.insert(rgba.end(), {c.red, c.green, c.blue, 255});
        }
    }
    return rgba;
}

Palette mapPaletteOf(const std::string& bytes) {
    return readMapPalette(bytes);
}

std::vector<Rgb> entries(const Palette& palette) {
    return {palette.colours.begin(), palette.colours.end()};
}

class PictureConversion : public ConvertCommand {};

TEST_F(PictureConversion, APngOfSeventeenColoursGivesThemExactlyHoweverItIsStored) {
    const std::vector<Rgb> colours = seventeenColours();
    const std::vector<std::uint8_t> rgba = blocksOf(colours);
    std::vector<std::uint32_t> argb;
    for (std::size_t at = 0; at < rgba.size(); at += 4) {
        argb.push_back(0xFF000000u | std::uint32_t{rgba[at]} << 16 |
                       std::uint32_t{rgba[at + 1]} << 8 | rgba[at + 2]);
    }
    const std::pair<std::string, std::string> stored[] = {
        {"rgba.png",
         [&] {
             const auto png = encodePng(kWide, kHigh, argb);
             return std::string(png.begin(), png.end());
         }()},
        {"rgb.png", testing::pngFile(rgba, kWide, kHigh, PNG_FORMAT_RGB)},
        {"table.png", testing::pngFile(rgba, kWide, kHigh, PNG_FORMAT_RGB_COLORMAP)},
        {"misnamed.jpg", testing::pngFile(rgba, kWide, kHigh, PNG_FORMAT_RGB)},
    };
    std::vector<Rgb> expected = colours;
    expected.resize(kTableSize);
    for (const auto& [name, bytes] : stored) {
        write(name, bytes);
        const ConvertReply reply = run({file(name), file(name + ".map")});
        ASSERT_EQ(reply.exitStatus, 0) << name << ": " << reply.standardError;
        EXPECT_EQ(reply.standardError,
                  "krombix-convert: " + file(name) + ": 17 colours: entries 17 to 255 are black\n");
        EXPECT_EQ(entries(mapPaletteOf(read(name + ".map"))), expected) << name;
    }
}

// What the editor's palettes were shared as comes back as it was, black entries and repeats too.
TEST_F(PictureConversion, APngPaletteStripReadsBackAsThePaletteItWas) {
    Palette palette;
    for (int i = 0; i < 100; ++i) {
        palette.colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 10), 50, 9};
    }
    write("shared.png", writePngPalette(palette));
    const ConvertReply reply = run({file("shared.png"), file("back.map")});
    EXPECT_EQ(reply.exitStatus, 0);
    EXPECT_EQ(reply.standardError, "");
    EXPECT_EQ(read("back.map"), writePalette(PaletteFormat::map, palette));
}

TEST_F(PictureConversion, PhotosInPngAndJpegGiveTwoHundredAndFiftySixDistinctColours) {
    const std::vector<std::uint8_t> photo = testing::photoLikePicture(160, 120);
    write("photo.png", testing::pngFile(photo, 160, 120, PNG_FORMAT_RGB));
    write("photo.jpg", testing::jpegFile(photo, 160, 120, 90));
    write("grey.jpeg", testing::jpegFile(photo, 160, 120, 90, true));
    for (const std::string name : {"photo.png", "photo.jpg"}) {
        const ConvertReply reply = run({file(name), file("out.map")});
        ASSERT_EQ(reply.exitStatus, 0) << reply.standardError;
        EXPECT_EQ(reply.standardError, "krombix-convert: " + file(name) +
                                           ": more than 256 colours: 256 made by median cut, "
                                           "ordered so that neighbours are alike\n");
        std::set<std::tuple<int, int, int>> distinct;
        for (const Rgb& c : mapPaletteOf(read("out.map")).colours)
            distinct.insert({c.red, c.green, c.blue});
        EXPECT_EQ(distinct.size(), 256u) << name;
    }
    ASSERT_EQ(run({file("grey.jpeg"), file("grey.map")}).exitStatus, 0);
    for (const Rgb& c : mapPaletteOf(read("grey.map")).colours) {
        ASSERT_TRUE(c.red == c.green && c.green == c.blue) << +c.red << " " << +c.green;
    }
}

TEST_F(PictureConversion, AFlatJpegGivesItsColour) {
    std::vector<std::uint8_t> flat;
    for (int i = 0; i < 32 * 32; ++i) flat.insert(flat.end(), {200, 120, 40, 255});
    write("flat.jpg", testing::jpegFile(flat, 32, 32, 95));
    ASSERT_EQ(run({file("flat.jpg"), file("flat.map")}).exitStatus, 0);
    const Palette palette = mapPaletteOf(read("flat.map"));
    EXPECT_NEAR(palette.colours[0].red, 200, 2);
    EXPECT_NEAR(palette.colours[0].green, 120, 2);
    EXPECT_NEAR(palette.colours[0].blue, 40, 2);
    EXPECT_EQ(palette.colours[1], Rgb{});
}

std::string withByteChanged(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
}

// Each failure says one line and leaves no output file.
TEST_F(PictureConversion, PicturesThatCannotBeReadGetOneLineAndStatusOne) {
    const std::vector<std::uint8_t> photo = testing::photoLikePicture(64, 48);
    const std::string png = testing::pngFile(photo, 64, 48, PNG_FORMAT_RGB);
    const std::string jpeg = testing::jpegFile(photo, 64, 48, 90);
    std::vector<std::uint8_t> clear(8 * 8 * 4, 0);
    const std::pair<std::pair<std::string, std::string>, std::string> cases[] = {
        {{"anim.gif", "GIF89a\x01\x00\x01\x00"},
         "GIF pictures are not read, only PNG and JPEG: save it as one of those"},
        {{"scan.TIFF", "II*\0"},
         "TIFF pictures are not read, only PNG and JPEG: save it as one of those"},
        {{"text.png", "a PNG in name only"}, "not a PNG picture: it does not begin as one"},
        {{"empty.jpg", ""}, "not a JPEG picture: it does not begin as one"},
        {{"cut.png", png.substr(0, png.size() / 2)},
         "a damaged PNG picture: the file ends inside the picture"},
        {{"crc.png", withByteChanged(png, 20)}, "a damaged PNG picture: IHDR: CRC error"},
        {{"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
         "a damaged JPEG picture: Premature end of JPEG file"},
        {{"ended.jpg", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9"},
         "a damaged JPEG picture: Corrupt JPEG data: premature end of data segment"},
        {{"clear.png", testing::pngFile(clear, 8, 8, PNG_FORMAT_RGBA)},
         "every pixel of the picture is transparent"},
    };
    // The type is refused before the file is read.
    EXPECT_EQ(run({file("absent.webp"), file("out.map")}).standardError,
              "krombix-convert: " + file("absent.webp") +
                  ": WebP pictures are not read, only PNG and JPEG: save it as one of those\n");
    for (const auto& [input, message] : cases) {
        const auto& [name, bytes] = input;
        write(name, bytes);
        const ConvertReply reply = run({file(name), file("out.map")});
        EXPECT_EQ(reply.exitStatus, 1) << name;
        EXPECT_EQ(reply.standardError, "krombix-convert: " + file(name) + ": " + message + "\n");
        EXPECT_EQ(reply.standardOutput, "");
        EXPECT_FALSE(fs::exists(file("out.map"))) << name;
    }
}

}  // namespace
}  // namespace krombix
