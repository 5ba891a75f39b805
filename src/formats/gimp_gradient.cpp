// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/gimp_gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "formats/hsv_colour.h"
#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

namespace {

constexpr std::string_view kHeader = "GIMP Gradient";
constexpr double kTiny = 1e-10;
// More segments than any gradient editor makes; a larger count is taken for a broken file.
constexpr int kMostSegments = 1 << 20;

enum class Blend { linear, curved, sine, sphereIncreasing, sphereDecreasing, step };
enum class Colouring { rgb, hsvCounterClockwise, hsvClockwise };

struct Segment {
    double left, middle, right;
    std::array<double, 3> leftColour, rightColour;
    Blend blend;
    Colouring colouring;
};

// Where `at` lies between the segment's ends, as the share of the right colour; the middle
// position gives half.
double linearShare(double at, double middle) {
    if (at <= middle) return middle < kTiny ? 0.0 : 0.5 * at / middle;
    return 1 - middle < kTiny ? 1.0 : 0.5 + 0.5 * (at - middle) / (1 - middle);
}

double blendShare(Blend blend, double at, double middle) {
    switch (blend) {
        case Blend::linear:
            return linearShare(at, middle);
        case Blend::curved:
            if (middle < kTiny) return 1.0;
            // A middle at the right end is the limit of the curve: the left colour to the end.
            if (middle > 1 - kTiny) return at >= 1 ? 1.0 : 0.0;
            return std::pow(at, std::log(0.5) / std::log(middle));
        case Blend::sine:
            return (std::sin(-std::numbers::pi / 2 + std::numbers::pi * linearShare(at, middle)) +
                    1) /
                   2;
        case Blend::sphereIncreasing: {
            const double share = linearShare(at, middle) - 1;
            return std::sqrt(1 - share * share);
        }
        case Blend::sphereDecreasing: {
            const double share = linearShare(at, middle);
            return 1 - std::sqrt(1 - share * share);
        }
        case Blend::step:
            return at >= middle ? 1.0 : 0.0;
    }
    return 0;
}

std::array<double, 3> mix(const Segment& segment, double share) {
    if (segment.colouring == Colouring::rgb) {
        std::array<double, 3> colour{};
        for (std::size_t i = 0; i < 3; ++i) {
            colour[i] =
                segment.leftColour[i] + (segment.rightColour[i] - segment.leftColour[i]) * share;
        }
        return colour;
    }
    Hsv from = hsvFromRgb(segment.leftColour);
    const Hsv to = hsvFromRgb(segment.rightColour);
    from.saturation += (to.saturation - from.saturation) * share;
    from.value += (to.value - from.value) * share;
    from.hue = mixHue(from.hue, to.hue, share, segment.colouring == Colouring::hsvCounterClockwise);
    return rgbFromHsv(from);
}

Rgb sample(const Segment& segment, double at) {
    const double length = segment.right - segment.left;
    double middle = 0.5, within = 0.5;
    if (length >= kTiny) {
        middle = (segment.middle - segment.left) / length;
        within = (at - segment.left) / length;
    }
    within = std::clamp(within, 0.0, 1.0);
    const auto colour = mix(segment, blendShare(segment.blend, within, middle));
    return {componentFromFraction(colour[0]), componentFromFraction(colour[1]),
            componentFromFraction(colour[2])};
}

const Segment& segmentAt(const std::vector<Segment>& segments, double at) {
    for (const Segment& segment : segments) {
        if (at <= segment.right) return segment;
    }
    return segments.back();
}

double parseFraction(std::string_view field, std::size_t line, std::string_view what) {
    const auto value = parseReal(field);
    if (!value) raiseFormatError(atLine(line) + "'" + std::string(field) + "' is no number");
    if (*value < 0 || *value > 1) {
        raiseFormatError(atLine(line) + "the " + std::string(what) + " " + std::string(field) +
                         " is outside 0..1");
    }
    return *value;
}

int parseKind(std::string_view field, std::size_t line, int most, std::string_view what) {
    const auto value = parseWholeNumber(field);
    if (!value || *value < 0 || *value > most) {
        raiseFormatError(atLine(line) + "'" + std::string(field) + "' is no " + std::string(what));
    }
    return static_cast<int>(*value);
}

Segment parseSegment(std::string_view text, std::size_t line) {
    const auto fields = splitFields(text);
    if (fields.size() != 13 && fields.size() != 15) {
        raiseFormatError(atLine(line) + "a segment has 13 or 15 fields, not " +
                         std::to_string(fields.size()));
    }
    Segment segment{};
    segment.left = parseFraction(fields[0], line, "position");
    segment.middle = parseFraction(fields[1], line, "position");
    segment.right = parseFraction(fields[2], line, "position");
    if (segment.left > segment.middle || segment.middle > segment.right) {
        raiseFormatError(atLine(line) + "the positions are not in order");
    }
    for (std::size_t i = 0; i < 3; ++i) {
        segment.leftColour[i] = parseFraction(fields[3 + i], line, "component");
        segment.rightColour[i] = parseFraction(fields[7 + i], line, "component");
    }
    parseFraction(fields[6], line, "opacity");
    parseFraction(fields[10], line, "opacity");
    segment.blend = static_cast<Blend>(parseKind(fields[11], line, 5, "blend type"));
    segment.colouring = static_cast<Colouring>(parseKind(fields[12], line, 2, "colouring"));
    return segment;
}

std::string fraction(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string colourFields(const Rgb& c) {
    return fraction(c.red / 255.0) + ' ' + fraction(c.green / 255.0) + ' ' +
           fraction(c.blue / 255.0) + " 1.000000";
}

}  // namespace

Palette readGimpGradient(std::string_view bytes) {
    TextLines lines(bytes);
    const auto header = lines.next();
    if (!header || trimBlanks(*header) != kHeader) {
        raiseFormatError("line 1: not a GIMP gradient (it starts with 'GIMP Gradient')");
    }
    Palette palette;
    auto line = lines.next();
    if (line && trimBlanks(*line).starts_with("Name:")) {
        palette.name = std::string(trimBlanks(trimBlanks(*line).substr(5)));
        line = lines.next();
    }
    if (!line) raiseFormatError(atLine(lines.given()) + "the segment count is missing");
    const int count = parseCount(*line, lines.index(), kMostSegments, "segment");
    std::vector<Segment> segments;
    for (int i = 0; i < count; ++i) {
        const auto text = lines.next();
        if (!text) {
            raiseFormatError("the file ends after " + std::to_string(i) + " of " +
                             std::to_string(count) + " segments");
        }
        segments.push_back(parseSegment(*text, lines.index()));
    }
    for (std::size_t entry = 0; entry < kTableSize; ++entry) {
        const double position = static_cast<double>(entry) / (kTableSize - 1);
        palette.colours[entry] = sample(segmentAt(segments, position), position);
    }
    palette.notes.push_back("sampled at 256 evenly spaced points; opacity is not kept");
    return palette;
}

std::string writeGimpGradient(const Palette& palette) {
    std::string text = std::string(kHeader) + "\nName: " + oneLineName(palette.name, "KROMBIX") +
                       "\n" + std::to_string(kTableSize - 1) + "\n";
    for (std::size_t i = 0; i + 1 < kTableSize; ++i) {
        const double left = static_cast<double>(i) / (kTableSize - 1);
        const double right = static_cast<double>(i + 1) / (kTableSize - 1);
        text += fraction(left) + ' ' + fraction((left + right) / 2) + ' ' + fraction(right) + ' ' +
                colourFields(palette.colours[i]) + ' ' + colourFields(palette.colours[i + 1]) +
                " 0 0\n";
    }
    return text;
}

}  // namespace krombix
