// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/colour_table.h"

namespace krombix {

// A picture's pixels, taken a row at a time as 8-bit red, green, blue and alpha, made into a
// palette:
// - a palette strip (256 pixels wide, every row alike, as a PNG palette is written) gives its
//   columns, one an entry;
// - a picture of at most 256 colours gives exactly those, in the order first seen (rows from the
//   top, each from the left), the rest black;
// - any other, 256 colours by median cut, ordered so that neighbours are alike, entry 0 the
//   darkest.
// Fully transparent pixels are no part of the picture; the others count as opaque.
class PictureColours {
public:
    explicit PictureColours(std::size_t width);

    void addRow(const std::uint8_t* rgba);  // `width` pixels, 4 bytes each
    // Raises FormatError when no pixel can be seen.
    Palette palette() const;

private:
    struct CubeSums {
        std::uint64_t count = 0;
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
    };
    struct Seen {
        std::uint32_t rgb;
        std::uint64_t count;
    };

    void see(std::uint32_t rgb);
    void compareWithFirstRow(const std::uint8_t* rgba);
    Palette stripPalette() const;
    Palette seenPalette() const;
    Palette medianCutPalette() const;
    void noteTransparency(Palette& palette) const;

    std::size_t width_;
    std::size_t rows_ = 0;
    std::uint64_t transparent_ = 0;
    std::uint64_t partlyTransparent_ = 0;
    std::vector<std::uint8_t> firstRow_;
    bool rowsAlike_ = true;
    std::vector<CubeSums> cubes_;
    // Every colour seen, in order, for as long as they may be the palette or may be few enough
    // to be cut by themselves rather than by cubes; found through an open-addressed table.
    bool seeing_ = true;
    std::vector<Seen> seen_;
    std::vector<std::uint32_t> seenSlots_;  // 1 + index into seen_, 0 when free
    std::uint32_t lastRgb_ = 0xFFFFFFFF;
    std::size_t lastIndex_ = 0;
};

}  // namespace krombix
