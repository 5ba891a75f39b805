// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/colour_spaces.h"

#include <cmath>

#include "formats/palette_text.h"

namespace krombix {

namespace {

// XYZ relative to the D50 white from L*a*b*.
std::array<double, 3> xyzFromLab(double lightness, double a, double b) {
    constexpr double kWhite[3] = {0.96422, 1.0, 0.82521};
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    const double fy = (lightness + 16) / 116;
    const double f[3] = {fy + a / 500, fy, fy - b / 200};
    std::array<double, 3> xyz{};
    for (int i = 0; i < 3; ++i) {
        const double cube = f[i] * f[i] * f[i];
        const double linear = i == 1 ? (lightness > kKappa * kEpsilon ? cube : lightness / kKappa)
                                     : (cube > kEpsilon ? cube : (116 * f[i] - 16) / kKappa);
        xyz[static_cast<std::size_t>(i)] = linear * kWhite[i];
    }
    return xyz;
}

double srgbTransfer(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

}  // namespace

std::array<double, 3> rgbFromCmyk(double cyan, double magenta, double yellow, double black) {
    return {(1 - cyan) * (1 - black), (1 - magenta) * (1 - black), (1 - yellow) * (1 - black)};
}

std::array<double, 3> srgbFromLab(double lightness, double a, double b) {
    const auto [x, y, z] = xyzFromLab(lightness, a, b);
    // D50 XYZ to linear sRGB, the Bradford adaptation to D65 folded in.
    constexpr double kMatrix[3][3] = {{3.1338561, -1.6168667, -0.4906146},
                                      {-0.9787684, 1.9161415, 0.0334540},
                                      {0.0719453, -0.2289914, 1.4052427}};
    std::array<double, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double linear = kMatrix[i][0] * x + kMatrix[i][1] * y + kMatrix[i][2] * z;
        rgb[i] = srgbTransfer(linear);
    }
    return rgb;
}

std::array<double, 3> ConvertedColours::clamp(std::array<double, 3> rgb) {
    constexpr double kRounding = 0.5 / 255;
    bool outside = false;
    for (double& c : rgb) {
        outside = outside || c < -kRounding || c > 1 + kRounding || std::isnan(c);
        c = std::isnan(c) ? 0 : std::fmin(std::fmax(c, 0.0), 1.0);
    }
    clamped += outside;
    return rgb;
}

void ConvertedColours::addNotes(std::vector<std::string>& notes,
                                const std::string& greyMeaning) const {
    auto colours = [](int count) {
        return counted(static_cast<std::size_t>(count), "colour", "colours");
    };
    if (cmyk > 0) {
        notes.push_back(colours(cmyk) +
                        " in CMYK made RGB without a colour profile: red (1 - C)(1 - K), green "
                        "(1 - M)(1 - K), blue (1 - Y)(1 - K)");
    }
    if (lab > 0) {
        notes.push_back(colours(lab) + " in Lab made sRGB: D50 white, Bradford-adapted to D65");
    }
    if (grey > 0) notes.push_back(colours(grey) + " in grey made RGB: " + greyMeaning);
    if (hsb > 0) notes.push_back(colours(hsb) + " in HSB made RGB");
    if (clamped > 0) {
        notes.push_back(colours(clamped) + " lay outside RGB: the components are clamped into it");
    }
}

}  // namespace krombix
