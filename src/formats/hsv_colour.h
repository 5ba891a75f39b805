// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>

namespace krombix {

// Hue, saturation and value, each on 0..1 (a hue of 1 is a hue of 0).
struct Hsv {
    double hue = 0;
    double saturation = 0;
    double value = 0;
};

Hsv hsvFromRgb(const std::array<double, 3>& rgb);
std::array<double, 3> rgbFromHsv(const Hsv& hsv);

// The hue `share` of the way from `from` to `to`, going round the hue circle with rising hue
// (counter-clockwise) or falling hue (clockwise); from a hue to the same hue is a whole turn.
double mixHue(double from, double to, double share, bool counterClockwise);

}  // namespace krombix
