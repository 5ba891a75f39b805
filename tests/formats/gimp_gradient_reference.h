// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A second reading of GIMP gradients, written apart from the library's from the file format's
// definition, so that the two can be held against each other on real files.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace krombix::testing {

class ReferenceGradient {
public:
    explicit ReferenceGradient(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);  // "GIMP Gradient"
        std::getline(in, line);
        if (line.rfind("Name:", 0) == 0) std::getline(in, line);
        const int count = std::stoi(line);
        for (int i = 0; i < count && std::getline(in, line); ++i) {
            std::istringstream fields(line);
            Segment s;
            double opacity;
            fields >> s.left >> s.middle >> s.right >> s.from[0] >> s.from[1] >> s.from[2] >>
                opacity >> s.to[0] >> s.to[1] >> s.to[2] >> opacity >> s.blend >> s.colouring;
            segments_.push_back(s);
        }
    }

    // The colour at a position of 0..1, each component on 0..1.
    std::array<double, 3> at(double position) const {
        const Segment* found = &segments_.back();
        for (const Segment& s : segments_) {
            if (s.left <= position && position <= s.right) {
                found = &s;
                break;
            }
        }
        const Segment& s = *found;
        const double length = s.right - s.left;
        double middle = 0.5, x = 0.5;
        if (length > 1e-10) {
            middle = (s.middle - s.left) / length;
            x = (position - s.left) / length;
        }
        const double factor = blendFactor(s.blend, x, middle);
        if (s.colouring == 0) {
            std::array<double, 3> rgb{};
            for (int c = 0; c < 3; ++c) rgb[c] = s.from[c] * (1 - factor) + s.to[c] * factor;
            return rgb;
        }
        const auto a = toHsv(s.from), b = toHsv(s.to);
        double hue;
        if (s.colouring == 1) {  // counter-clockwise: rising hue
            hue = a[0] < b[0] ? a[0] + (b[0] - a[0]) * factor : a[0] + (1 - (a[0] - b[0])) * factor;
            if (hue > 1) hue -= 1;
        } else {  // clockwise: falling hue
            hue = b[0] < a[0] ? a[0] - (a[0] - b[0]) * factor : a[0] - (1 - (b[0] - a[0])) * factor;
            if (hue < 0) hue += 1;
        }
        return fromHsv(hue, a[1] + (b[1] - a[1]) * factor, a[2] + (b[2] - a[2]) * factor);
    }

private:
    struct Segment {
        double left = 0, middle = 0, right = 0;
        std::array<double, 3> from{}, to{};
        int blend = 0, colouring = 0;
    };

    static double linear(double x, double middle) {
        if (x <= middle) return middle < 1e-10 ? 0 : 0.5 * x / middle;
        const double rest = 1 - middle;
        return rest < 1e-10 ? 1 : 0.5 + 0.5 * (x - middle) / rest;
    }

    static double blendFactor(int blend, double x, double middle) {
        switch (blend) {
            case 1:
                return std::pow(x, std::log(0.5) / std::log(std::max(middle, 1e-10)));
            case 2:
                return (std::sin(-std::numbers::pi / 2 + std::numbers::pi * linear(x, middle)) +
                        1) /
                       2;
            case 3:
                return std::sqrt(1 - std::pow(linear(x, middle) - 1, 2));
            case 4:
                return 1 - std::sqrt(1 - std::pow(linear(x, middle), 2));
            case 5:
                return x >= middle ? 1 : 0;
            default:
                return linear(x, middle);
        }
    }

    static std::array<double, 3> toHsv(const std::array<double, 3>& c) {
        const double most = std::max({c[0], c[1], c[2]});
        const double least = std::min({c[0], c[1], c[2]});
        const double delta = most - least;
        double hue = 0;
        if (delta > 0) {
            if (c[0] == most) {
                hue = (c[1] - c[2]) / delta;
            } else if (c[1] == most) {
                hue = 2 + (c[2] - c[0]) / delta;
            } else {
                hue = 4 + (c[0] - c[1]) / delta;
            }
            hue /= 6;
            if (hue < 0) hue += 1;
        }
        return {hue, most > 0 ? delta / most : 0, most};
    }

    // The closed form: each component falls from the value by the share of the hue circle
    // it is away from its own primary.
    static std::array<double, 3> fromHsv(double hue, double saturation, double value) {
        auto component = [&](double n) {
            const double k = std::fmod(n + hue * 6, 6);
            return value - value * saturation * std::max(0.0, std::min({k, 4 - k, 1.0}));
        };
        return {component(5), component(3), component(1)};
    }

    std::vector<Segment> segments_;
};

}  // namespace krombix::testing
