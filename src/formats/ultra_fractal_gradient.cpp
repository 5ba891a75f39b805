// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/ultra_fractal_gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

namespace {

constexpr long long kMostColour = 0xFFFFFF;
// A title is written in double quotes, which it cannot hold; a single quote stands in.
constexpr char kQuote = '"';
constexpr char kQuoteInTitle = '\'';

struct Point {
    int index;
    std::array<double, 3> colour;  // 0..255
};

struct Gradient {
    std::string name;
    std::string title;
    bool smooth = false;
    bool rotated = false;
    std::vector<Point> points;
};

// Takes a file apart into its words: `name {`, `}`, `section:` and `key=value`, a value in
// double quotes holding blanks. A semicolon starts a comment to the end of its line.
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}

    // The next word, none at the end; `line` is where it starts.
    std::optional<std::string_view> next() {
        skipBlanksAndComments();
        if (at_ == text_.size()) return std::nullopt;
        const std::size_t start = at_;
        line_ = lineAt_;
        bool quoted = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') quoted = !quoted;
            if (!quoted && isSpace(c)) break;
            // A brace is a word of its own.
            if (!quoted && (c == '{' || c == '}')) {
                if (at_ == start) ++at_;
                break;
            }
            if (c == '\n') ++lineAt_;
            ++at_;
        }
        if (quoted) raiseFormatError(atLine(line_) + "a quoted value has no end");
        return text_.substr(start, at_ - start);
    }
    std::size_t line() const { return line_; }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void skipBlanksAndComments() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ';') {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            } else if (isSpace(c)) {
                if (c == '\n') ++lineAt_;
                ++at_;
            } else {
                return;
            }
        }
    }
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t lineAt_ = 0;
    std::size_t line_ = 0;
};

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

long long wholeValue(std::string_view value, std::size_t line, long long most,
                     std::string_view key) {
    const auto number = parseWholeNumber(value);
    if (!number)
        raiseFormatError(atLine(line) + std::string(key) + " '" + std::string(value) +
                         "' is no number");
    if (*number < 0 || *number > most) {
        raiseFormatError(atLine(line) + std::string(key) + "=" + std::to_string(*number) +
                         " is outside 0.." + std::to_string(most));
    }
    return *number;
}

void takeGradientWord(Gradient& gradient, std::string_view key, std::string_view value,
                      std::size_t line) {
    if (key == "title") {
        gradient.title = std::string(unquoted(value));
    } else if (key == "smooth") {
        gradient.smooth = unquoted(value) == "yes";
    } else if (key == "rotation") {
        gradient.rotated = value != "0";
    } else if (key == "index") {
        const auto index = wholeValue(value, line, kGradientIndices - 1, "index");
        gradient.points.push_back({static_cast<int>(index), {-1, 0, 0}});
    } else if (key == "color") {
        if (gradient.points.empty() || gradient.points.back().colour[0] >= 0) {
            raiseFormatError(atLine(line) + "a color without its index");
        }
        const auto packed = wholeValue(value, line, kMostColour, "color");
        gradient.points.back().colour = {static_cast<double>(packed & 0xFF),
                                         static_cast<double>(packed >> 8 & 0xFF),
                                         static_cast<double>(packed >> 16 & 0xFF)};
    }
}

// The point k of the gradient repeated round the circle: k may be below 0 or past the last.
Point pointOnCircle(const std::vector<Point>& points, long k) {
    const long count = static_cast<long>(points.size());
    long turns = k / count, i = k % count;
    if (i < 0) {
        i += count;
        --turns;
    }
    Point point = points[static_cast<std::size_t>(i)];
    point.index += static_cast<int>(turns) * kGradientIndices;
    return point;
}

double cubicBetween(double p0, double p1, double tangent0, double tangent1, double span, double t) {
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * span * tangent0 +
           (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * span * tangent1;
}

// The colour at a whole index: between the last point at or before it and the next point after
// it, round the circle.
Rgb colourAt(const Gradient& gradient, int index) {
    const auto& points = gradient.points;
    long after = 0;
    while (after < static_cast<long>(points.size()) &&
           points[static_cast<std::size_t>(after)].index <= index) {
        ++after;
    }
    const Point p0 = pointOnCircle(points, after - 1);
    const Point p1 = pointOnCircle(points, after);
    std::array<double, 3> colour = p0.colour;
    const double span = p1.index - p0.index;
    if (span > 0 && index != p0.index) {
        const double t = (index - p0.index) / span;
        const Point before = pointOnCircle(points, after - 2);
        const Point beyond = pointOnCircle(points, after + 1);
        for (std::size_t c = 0; c < 3; ++c) {
            if (!gradient.smooth) {
                colour[c] = p0.colour[c] + (p1.colour[c] - p0.colour[c]) * t;
                continue;
            }
            const double width0 = p1.index - before.index, width1 = beyond.index - p0.index;
            const double tangent0 = width0 > 0 ? (p1.colour[c] - before.colour[c]) / width0 : 0;
            const double tangent1 = width1 > 0 ? (beyond.colour[c] - p0.colour[c]) / width1 : 0;
            colour[c] = cubicBetween(p0.colour[c], p1.colour[c], tangent0, tangent1, span, t);
        }
    }
    auto component = [](double value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
    };
    return {component(colour[0]), component(colour[1]), component(colour[2])};
}

// What the colours cannot be worked out without.
void checkGradient(const Gradient& gradient, std::size_t line) {
    if (gradient.points.empty()) {
        raiseFormatError(atLine(line) + "the gradient '" + gradient.name + "' has no colour");
    }
    if (gradient.points.back().colour[0] < 0) {
        raiseFormatError(atLine(line) + "an index without its color");
    }
}

Palette sampleGradient(Gradient gradient) {
    std::stable_sort(gradient.points.begin(), gradient.points.end(),
                     [](const Point& a, const Point& b) { return a.index < b.index; });
    Palette palette;
    palette.name = gradient.title.empty() ? gradient.name : gradient.title;
    for (int entry = 0; entry < kTableSize; ++entry) {
        palette.colours[static_cast<std::size_t>(entry)] =
            colourAt(gradient, gradientIndexOfEntry(entry));
    }
    palette.notes.push_back("sampled at 256 of the 400 indices; opacity is not kept");
    if (gradient.rotated) palette.notes.push_back("its rotation is not applied");
    return palette;
}

// Sampled only when asked for: most of a big file's gradients are only named.
class GradientInFile final : public PaletteInFile {
public:
    explicit GradientInFile(const Gradient& gradient) : gradient_(gradient) {}
    std::string name() const override {
        return gradient_.title.empty() ? gradient_.name : gradient_.title;
    }
    Palette palette() const override { return sampleGradient(gradient_); }

private:
    const Gradient& gradient_;
};

}  // namespace

int gradientIndexOfEntry(int entry) {
    return (entry * kGradientIndices + kTableSize / 2) / kTableSize;
}

void visitUltraFractalGradients(std::string_view bytes, const PaletteVisitor& visit) {
    std::size_t gradients = 0;
    Words words(bytes);
    std::optional<Gradient> open;
    bool inGradientSection = false;
    std::string pendingName;
    while (const auto word = words.next()) {
        const std::size_t line = words.line();
        if (!open) {
            if (*word == "{") {
                if (pendingName.empty())
                    raiseFormatError(atLine(line) + "a gradient without a name");
                open = Gradient{pendingName, {}, false, false, {}};
                inGradientSection = false;
                pendingName.clear();
            } else if (*word == "}") {
                raiseFormatError(atLine(line) + "a '}' without its '{'");
            } else {
                if (!pendingName.empty()) pendingName += ' ';
                pendingName += *word;
            }
            continue;
        }
        if (*word == "}") {
            checkGradient(*open, line);
            visit(GradientInFile(*open));
            ++gradients;
            open.reset();
        } else if (word->back() == ':') {
            inGradientSection = *word == "gradient:";
        } else if (inGradientSection) {
            const std::size_t equals = word->find('=');
            if (equals == std::string_view::npos) continue;
            takeGradientWord(*open, word->substr(0, equals), word->substr(equals + 1), line);
        }
    }
    if (open) raiseFormatError("the file ends inside the gradient '" + open->name + "'");
    if (gradients == 0) raiseFormatError("the file holds no gradient");
}

std::vector<Palette> readUltraFractalGradients(std::string_view bytes) {
    std::vector<Palette> palettes;
    visitUltraFractalGradients(
        bytes, [&](const PaletteInFile& gradient) { palettes.push_back(gradient.palette()); });
    return palettes;
}

std::vector<std::string> ultraFractalWritingNotes(const Palette& palette) {
    if (palette.name.find(kQuote) == std::string::npos) return {};
    return {"each \" of the title is written as ' (a title cannot hold \")"};
}

std::string writeUltraFractalGradient(const Palette& palette) {
    std::string title = oneLineName(palette.name, "KROMBIX");
    std::replace(title.begin(), title.end(), kQuote, kQuoteInTitle);
    std::string name = title;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return c == ' ' || c == '{' || c == '}' || c == ';'; }, '_');
    std::string text = name + " {\ngradient:\n  title=\"" + title + "\" smooth=no";
    for (int entry = 0; entry < kTableSize; ++entry) {
        const Rgb& c = palette.colours[static_cast<std::size_t>(entry)];
        const long packed = c.red + 256L * c.green + 65536L * c.blue;
        text += entry % 4 == 0 ? "\n  " : " ";
        text += "index=" + std::to_string(gradientIndexOfEntry(entry)) +
                " color=" + std::to_string(packed);
    }
    text += "\nopacity:\n  smooth=no index=0 opacity=255\n}\n";
    return text;
}

}  // namespace krombix
