// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_colours.h"

#include <array>
#include <charconv>
#include <string_view>

namespace krombix {

namespace {

// Turns colours into the decimal SGR parameters a terminal takes. A colour first becomes a code,
// either its three levels with a marker bit or the index of the nearest palette entry, and the
// code is then written out as text. These six levels are the steps of the palette's colour cube,
// and both the choice of a cube entry and its distance from the colour rest on them. Nothing is
// kept between calls.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int nearestCubeStep(int value) {
    int best = 0;
    for (int step = 1; step < 6; ++step) {
        const int distance = value - kCubeLevels[static_cast<std::size_t>(step)];
        const int bestDistance = value - kCubeLevels[static_cast<std::size_t>(best)];
        // The strict comparison keeps the lower step on a tie: 115 lies 20 from both 95 and 135
        // and stays at step 1.
        if (distance * distance < bestDistance * bestDistance) best = step;
    }
    return best;
}

int squaredDistance(TerminalColour colour, int red, int green, int blue) {
    const int dr = colour.red - red, dg = colour.green - green, db = colour.blue - blue;
    return dr * dr + dg * dg + db * db;
}

// A direct colour's code holds its three levels under this bit; an indexed one is its index.
constexpr ColourCode kDirectCode = 1u << 24;

void appendNumber(std::string& out, unsigned value) {
    std::array<char, 8> digits{};
    // to_chars writes no terminating zero, so the text ends where its pointer says.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

std::string colourParameters(ColourLayer layer, TerminalColour colour, ColourDepth depth) {
    std::string out;
    appendColourParameters(out, layer, colourCode(colour, depth));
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
    // For 85, 255, 85 the steps are 1, 5 and 1, which gives 16 + 36 + 30 + 1 = 83.
    const int cubeIndex = 16 + 36 * r + 6 * g + b;
    const int cubeDistance = squaredDistance(colour, kCubeLevels[static_cast<std::size_t>(r)],
                                             kCubeLevels[static_cast<std::size_t>(g)],
                                             kCubeLevels[static_cast<std::size_t>(b)]);

    const int average = (colour.red + colour.green + colour.blue) / 3;
    // Adding 5 rounds to the nearest step of 10. An average of 255 gives 25, which is then held at
    // 23, the last grey, with level 238.
    int greyStep = (average - 8 + 5) / 10;
    greyStep = greyStep < 0 ? 0 : (greyStep > 23 ? 23 : greyStep);
    const int greyLevel = 8 + 10 * greyStep;
    const int greyDistance = squaredDistance(colour, greyLevel, greyLevel, greyLevel);

    // A tie goes to the cube. Three levels of 128 give a cube distance of 3 * 49 = 147 but meet
    // grey step 12 exactly, so the result is 244.
    return greyDistance < cubeDistance ? 232 + greyStep : cubeIndex;
}

std::string foregroundParameters(TerminalColour colour, ColourDepth depth) {
    return colourParameters(ColourLayer::Foreground, colour, depth);
}

std::string backgroundParameters(TerminalColour colour, ColourDepth depth) {
    return colourParameters(ColourLayer::Background, colour, depth);
}

ColourCode colourCode(TerminalColour colour, ColourDepth depth) {
    if (depth == ColourDepth::Indexed256) {
        return static_cast<ColourCode>(nearestIndexedColour(colour));
    }
    // The marker bit lies above the three levels, so direct black, 0x1000000, cannot be taken for
    // index 0.
    return kDirectCode | ColourCode{colour.red} << 16 | ColourCode{colour.green} << 8 | colour.blue;
}

void appendColourParameters(std::string& out, ColourLayer layer, ColourCode code) {
    out += layer == ColourLayer::Foreground ? "38" : "48";
    if ((code & kDirectCode) == 0) {
        out += ";5;";
        appendNumber(out, code);
        return;
    }
    for (const unsigned shift : {16u, 8u, 0u}) {
        out += shift == 16 ? ";2;" : ";";
        appendNumber(out, (code >> shift) & 0xFF);
    }
}

}  // namespace krombix
