// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_colours.h"

#include <array>
#include <string_view>

namespace krombix {

namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int nearestCubeStep(int value) {
    int best = 0;
    for (int step = 1; step < 6; ++step) {
        const int distance = value - kCubeLevels[static_cast<std::size_t>(step)];
        const int bestDistance = value - kCubeLevels[static_cast<std::size_t>(best)];
        if (distance * distance < bestDistance * bestDistance) best = step;
    }
    return best;
}

int squaredDistance(TerminalColour colour, int red, int green, int blue) {
    const int dr = colour.red - red, dg = colour.green - green, db = colour.blue - blue;
    return dr * dr + dg * dg + db * db;
}

std::string colourParameters(std::string_view selector, TerminalColour colour, ColourDepth depth) {
    std::string out(selector);
    if (depth == ColourDepth::Indexed256) {
        out += ";5;" + std::to_string(nearestIndexedColour(colour));
    } else {
        out += ";2;" + std::to_string(colour.red) + ';' + std::to_string(colour.green) + ';' +
               std::to_string(colour.blue);
    }
    return out;
}

}  // namespace

ColourDepth colourDepthFromColorTerm(const char* colorTerm) {
    if (colorTerm == nullptr) return ColourDepth::Indexed256;
    const std::string_view value(colorTerm);
    return value == "truecolor" || value == "24bit" ? ColourDepth::Direct : ColourDepth::Indexed256;
}

TerminalColour registerColour(Rgb6 levels) {
    return {toScreenLevel(levels.red), toScreenLevel(levels.green), toScreenLevel(levels.blue)};
}

TerminalColour textModeColour(std::uint8_t attribute) {
    return registerColour(kStandardRegisters[attribute & 0x0F]);
}

int nearestIndexedColour(TerminalColour colour) {
    const int r = nearestCubeStep(colour.red), g = nearestCubeStep(colour.green),
              b = nearestCubeStep(colour.blue);
    const int cubeIndex = 16 + 36 * r + 6 * g + b;
    const int cubeDistance = squaredDistance(colour, kCubeLevels[static_cast<std::size_t>(r)],
                                             kCubeLevels[static_cast<std::size_t>(g)],
                                             kCubeLevels[static_cast<std::size_t>(b)]);

    const int average = (colour.red + colour.green + colour.blue) / 3;
    int greyStep = (average - 8 + 5) / 10;
    greyStep = greyStep < 0 ? 0 : (greyStep > 23 ? 23 : greyStep);
    const int greyLevel = 8 + 10 * greyStep;
    const int greyDistance = squaredDistance(colour, greyLevel, greyLevel, greyLevel);

    return greyDistance < cubeDistance ? 232 + greyStep : cubeIndex;
}

std::string foregroundParameters(TerminalColour colour, ColourDepth depth) {
    return colourParameters("38", colour, depth);
}

std::string backgroundParameters(TerminalColour colour, ColourDepth depth) {
    return colourParameters("48", colour, depth);
}

}  // namespace krombix
