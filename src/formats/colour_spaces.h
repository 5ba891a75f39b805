// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

namespace krombix {

// Colours of swatch files in other spaces, each on 0..1 unless said, as RGB on 0..1 (out of
// range where a space reaches past RGB; the caller clamps).
std::array<double, 3> rgbFromCmyk(double cyan, double magenta, double yellow, double black);
// CIE L*a*b* (L on 0..100, a and b about -128..127) with a D50 white, as Adobe's files have it,
// to sRGB: through XYZ, Bradford-adapted to D65, with sRGB's transfer curve.
std::array<double, 3> srgbFromLab(double lightness, double a, double b);

// How many colours of a file came from each space other than RGB, to say how they were made.
struct ConvertedColours {
    int cmyk = 0;
    int lab = 0;
    int grey = 0;
    int hsb = 0;
    int clamped = 0;  // colours with a component outside 0..1 after the conversion

    // The colour on 0..1, counted as clamped where it lay further out than rounding reaches.
    std::array<double, 3> clamp(std::array<double, 3> rgb);
    void addNotes(std::vector<std::string>& notes, const std::string& greyMeaning) const;
};

}  // namespace krombix
