// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace krombix::testing {

// Pixels like a photograph's, as 8-bit RGBA: smooth shading through several hues with grain on
// top, so that tens of thousands of colours occur; the same on every run.
inline std::vector<std::uint8_t> photoLikePicture(int width, int height) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::uint32_t grain = 12345;
    const auto component = [&grain](double shade) {
        grain = grain * 1664525u + 1013904223u;
        const double noise = static_cast<double>(grain >> 27) - 15.5;
        return static_cast<std::uint8_t>(std::clamp(shade * 255 + noise, 0.0, 255.0));
    };
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            rgba.push_back(component(0.5 + 0.3 * std::sin(6.1 * u + 2.3 * v) +
                                     0.2 * std::cos(9.7 * u * v + 1.0)));
            rgba.push_back(component(0.5 + 0.35 * std::sin(4.3 * v - 3.1 * u + 0.7) +
                                     0.15 * std::sin(17 * u)));
            rgba.push_back(component(0.5 + 0.4 * std::cos(5.2 * u * v + 3.3 * v)));
            rgba.push_back(255);
        }
    }
    return rgba;
}

}  // namespace krombix::testing
