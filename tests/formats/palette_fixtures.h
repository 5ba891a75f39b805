// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "formats/palette_formats.h"

namespace krombix::testing {

// Every entry differs from its neighbours in every component, and 0 and 255 both occur.
inline Palette variedPalette(std::string name = "varied") {
    Palette palette;
    palette.name = std::move(name);
    for (int i = 0; i < kTableSize; ++i) {
        palette.colours[static_cast<std::size_t>(i)] = {
            static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>((i * 97 + 13) % 256)};
    }
    return palette;
}

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The message of the reader's FormatError, empty when it reads.
inline std::string readingError(PaletteFormat format, std::string_view bytes) {
    try {
        readPalettes(format, bytes);
    } catch (const FormatError& failure) {
        return failure.message.empty() ? "(empty message)" : failure.message;
    }
    return {};
}

inline Palette readOne(PaletteFormat format, std::string_view bytes) {
    auto palettes = readPalettes(format, bytes);
    EXPECT_EQ(palettes.size(), 1u);
    return palettes.front();
}

inline ::testing::AssertionResult sameColours(const ColourTable& actual,
                                              const ColourTable& expected) {
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const Rgb& a = actual[i];
        const Rgb& e = expected[i];
        if (!(a == e)) {
            return ::testing::AssertionFailure()
                   << "entry " << i << " is " << int(a.red) << ' ' << int(a.green) << ' '
                   << int(a.blue) << ", not " << int(e.red) << ' ' << int(e.green) << ' '
                   << int(e.blue);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace krombix::testing
