// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/hsv_colour.h"

#include <algorithm>
#include <cmath>

namespace krombix {

Hsv hsvFromRgb(const std::array<double, 3>& rgb) {
    const auto [red, green, blue] = rgb;
    const double most = std::max({red, green, blue});
    const double least = std::min({red, green, blue});
    const double range = most - least;
    Hsv hsv;
    hsv.value = most;
    hsv.saturation = most > 0 ? range / most : 0;
    if (range <= 0) return hsv;
    double hue;
    if (most == red) {
        hue = (green - blue) / range;
    } else if (most == green) {
        hue = 2 + (blue - red) / range;
    } else {
        hue = 4 + (red - green) / range;
    }
    hue /= 6;
    hsv.hue = hue < 0 ? hue + 1 : hue;
    return hsv;
}

std::array<double, 3> rgbFromHsv(const Hsv& hsv) {
    const double v = hsv.value;
    if (hsv.saturation <= 0) return {v, v, v};
    double sixths = (hsv.hue - std::floor(hsv.hue)) * 6;
    const int sector = static_cast<int>(sixths) % 6;
    const double within = sixths - std::floor(sixths);
    const double p = v * (1 - hsv.saturation);
    const double q = v * (1 - hsv.saturation * within);
    const double t = v * (1 - hsv.saturation * (1 - within));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

double mixHue(double from, double to, double share, bool counterClockwise) {
    double way = counterClockwise ? to - from : from - to;
    // Equal hues, grey's among them, are a whole turn apart: the segment goes once round.
    if (way <= 0) way += 1;
    double hue = counterClockwise ? from + way * share : from - way * share;
    hue -= std::floor(hue);
    return hue;
}

}  // namespace krombix
