// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/adobe_swatch_exchange.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "palette_fixtures.h"

namespace krombix {
namespace {

using testing::readingError;
using testing::variedPalette;

std::string u16(unsigned v) {
    return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string u32(std::uint32_t v) {
    return u16(v >> 16) + u16(v & 0xFFFF);
}

std::string name(std::u16string_view text) {
    std::string bytes = u16(static_cast<unsigned>(text.size() + 1));
    for (char16_t c : text) bytes += u16(c);
    return bytes + u16(0);
}

std::string block(unsigned type, const std::string& body) {
    return u16(type) + u32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string swatch(std::u16string_view swatchName, std::string_view model,
                   std::initializer_list<float> values, unsigned kind = 2) {
    std::string body = name(swatchName) + std::string(model);
    for (float v : values) body += u32(std::bit_cast<std::uint32_t>(v));
    return block(1, body + u16(kind));
}

std::string file(std::initializer_list<std::string> blocks) {
    std::string bytes = "ASEF" + u16(1) + u16(0) + u32(static_cast<std::uint32_t>(blocks.size()));
    for (const std::string& b : blocks) bytes += b;
    return bytes;
}

TEST(AdobeSwatchExchange, ReadsEachColourModelAndSaysHowItWasMadeRgb) {
    const Palette palette = readAdobeSwatchExchange(file({
        swatch(u"", "RGB ", {1, 0.5f, 0}),
        swatch(u"", "Gray", {0.25f}),
        swatch(u"", "CMYK", {0, 1, 0, 0.5f}, 1),
        swatch(u"", "LAB ", {1, 0, 0}),
        swatch(u"", "LAB ", {0.5f, 80, -100}),
    }));
    EXPECT_EQ(palette.name, "");
    EXPECT_EQ(palette.colours[0], (Rgb{255, 128, 0}));
    EXPECT_EQ(palette.colours[1], (Rgb{64, 64, 64}));
    EXPECT_EQ(palette.colours[2], (Rgb{128, 0, 128}));
    EXPECT_EQ(palette.colours[3], (Rgb{255, 255, 255})) << "Lab's white is sRGB's";
    EXPECT_EQ(palette.notes,
              (std::vector<std::string>{
                  "5 colours: entries 5 to 255 are black",
                  "1 colour in CMYK made RGB without a colour profile: red (1 - C)(1 - K), green "
                  "(1 - M)(1 - K), blue (1 - Y)(1 - K)",
                  "2 colours in Lab made sRGB: D50 white, Bradford-adapted to D65",
                  "1 colour in grey made RGB: red, green and blue each the grey value",
                  "1 colour lay outside RGB: the components are clamped into it",
                  "1 spot colour is kept as a plain colour"}));
}

TEST(AdobeSwatchExchange, FlattensGroupsAndSaysSoUnlessTheFileIsOneGroup) {
    const std::string red = swatch(u"red", "RGB ", {1, 0, 0});
    const std::string green = swatch(u"green", "RGB ", {0, 1, 0});
    const Palette one = readAdobeSwatchExchange(
        file({block(0xC001, name(u"Wärme")), red, green, block(0xC002, "")}));
    EXPECT_EQ(one.name, "Wärme");
    EXPECT_EQ(one.colours[1], (Rgb{0, 255, 0}));
    EXPECT_EQ(one.notes, (std::vector<std::string>{"2 colours: entries 2 to 255 are black",
                                                   "the swatches' names are not kept"}));
    const Palette several =
        readAdobeSwatchExchange(file({red, block(0xC001, name(u"a")), green, block(0xC002, ""),
                                      block(0xC001, name(u"b")), red, block(0x9999, "whatever")}));
    EXPECT_EQ(several.name, "");
    EXPECT_EQ(several.colours[2], (Rgb{255, 0, 0}));
    EXPECT_EQ(several.notes,
              (std::vector<std::string>{"2 groups and 1 swatch outside are flattened into one list",
                                        "3 colours: entries 3 to 255 are black",
                                        "1 block of other kinds is left out",
                                        "the swatches' names are not kept"}));
}

TEST(AdobeSwatchExchange, WritesOneGroupOfRgbSwatchesThatReadsBack) {
    const Palette palette = variedPalette("Sunset \xF0\x9F\x8C\x85");
    const std::string bytes = writeAdobeSwatchExchange(palette);
    EXPECT_EQ(bytes.substr(0, 12), "ASEF" + u16(1) + u16(0) + u32(258));
    const Palette back = readAdobeSwatchExchange(bytes);
    EXPECT_EQ(back.name, palette.name);
    EXPECT_EQ(back.colours, palette.colours);
}

TEST(AdobeSwatchExchange, RefusesMalformedFiles) {
    const std::string head = "ASEF" + u16(1) + u16(0);
    const std::string red = swatch(u"", "RGB ", {1, 0, 0});
    const std::pair<std::string, std::string> cases[] = {
        {"", "not an Adobe Swatch Exchange file (it starts with 'ASEF')"},
        {"GIMP Palette\n", "not an Adobe Swatch Exchange file (it starts with 'ASEF')"},
        {"ASEF" + u16(2) + u16(0) + u32(0), "version 2.0 (1.0 is read)"},
        {head, "byte 8: the file ends inside the count of blocks"},
        {head + u32(0), "the file holds no swatch"},
        {head + u32(2) + red, "the file ends after 1 of 2 blocks"},
        {head + u32(1) + red.substr(0, 10), "byte 22: the file ends inside block 1"},
        {head + u32(1) + block(1, name(u"") + "HSV " + u32(0)),
         "block 1: the colour model 'HSV ' (RGB, CMYK, LAB or Gray are read)"},
        {head + u32(1) + block(1, name(u"") + "RGB " + u32(0)),
         "byte 12: the file ends inside block 1's colour"},
        {head + u32(1) + block(1, u16(9) + "ab"), "byte 4: the file ends inside block 1's name"},
        {head + u32(1) + block(1, name(u"") + "RGB " + u32(0x7FC00000) + u32(0) + u32(0) + u16(2)),
         "block 1: a colour value is no number"},
        {head + u32(1) + red + "x", "byte 40: 1 bytes follow the last of 1 blocks"},
    };
    for (const auto& [bytes, message] : cases) {
        EXPECT_EQ(readingError(PaletteFormat::adobeSwatchExchange, bytes), message) << message;
    }
}

}  // namespace
}  // namespace krombix
