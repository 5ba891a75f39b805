// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/css_properties.h"

#include "formats/hex_colour.h"
#include "formats/palette_text.h"
#include "formats/text_fields.h"

namespace krombix {

namespace {

constexpr std::string_view kCommentEnd = "*/";
constexpr std::string_view kCommentEndInName = "* /";
constexpr std::string_view kImportant = "!important";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trimSpace(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A comment of several lines as a name: each run of blanks and line ends one blank.
std::string onOneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (!isSpace(c)) {
            line += c;
        } else if (line.back() != ' ') {
            line += ' ';
        }
    }
    return line;
}

// The text with each comment a blank, its line ends kept so that lines count as before; the
// first comment, when nothing stands before it, is the palette's name.
std::string withoutComments(std::string_view text, std::string& name) {
    std::string plain;
    plain.reserve(text.size());
    std::size_t line = 0;
    bool first = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/' || i + 1 == text.size() || text[i + 1] != '*') {
            line += text[i] == '\n';
            first = first && isSpace(text[i]);
            plain += text[i];
            continue;
        }
        const std::size_t end = text.find(kCommentEnd, i + 2);
        if (end == std::string_view::npos) raiseFormatError(atLine(line) + "a comment has no end");
        const std::string_view comment = text.substr(i + 2, end - i - 2);
        if (first) name = onOneLine(trimSpace(comment));
        first = false;
        plain += ' ';
        for (char c : comment) {
            if (c == '\n') {
                plain += c;
                ++line;
            }
        }
        i = end + 1;
    }
    return plain;
}

// Each piece of the text between braces and semicolons, trimmed, handed to
// `take(piece, line)`: declarations, and selectors, which start no "--".
template <typename Take>
void forEachPiece(std::string_view plain, Take take) {
    std::size_t line = 0, start = 0, pieceLine = 0;
    bool started = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '{' || c == '}' || c == ';') {
            take(trimSpace(plain.substr(start, i - start)), pieceLine);
            start = i + 1;
            started = false;
            continue;
        }
        if (!started && !isSpace(c)) {
            started = true;
            pieceLine = line;
        }
        line += c == '\n';
    }
    take(trimSpace(plain.substr(start)), pieceLine);
}

// The colour of a custom property's value: #rgb, #rgba, #rrggbb or #rrggbbaa.
std::optional<HexColour> colourOf(std::string_view digits) {
    std::string full;  // #rgb and #rgba have each digit twice
    if (digits.size() == 3 || digits.size() == 4) {
        for (char d : digits) full += {d, d};
    } else {
        full = digits;
    }
    return parseHexColour(full, full.size() == 8 ? AlphaPlace::last : AlphaPlace::none);
}

}  // namespace

Palette readCssProperties(std::string_view bytes) {
    Palette palette;
    const std::string plain = withoutComments(bytes, palette.name);
    std::size_t colours = 0, translucent = 0, others = 0;
    forEachPiece(plain, [&](std::string_view piece, std::size_t line) {
        const std::size_t colon = piece.find(':');
        if (!piece.starts_with("--") || colon == std::string_view::npos) return;
        std::string_view value = trimSpace(piece.substr(colon + 1));
        if (value.ends_with(kImportant)) {
            value = trimSpace(value.substr(0, value.size() - kImportant.size()));
        }
        if (!value.starts_with('#')) {
            ++others;
            return;
        }
        const auto colour = colourOf(value.substr(1));
        if (!colour) raiseFormatError(atLine(line) + quoted(value) + " is no colour");
        if (colours < kTableSize) palette.colours[colours] = colour->rgb;
        if (colour->alpha < 255) ++translucent;
        ++colours;
    });
    if (colours == 0) raiseFormatError("the style sheet holds no custom property of a colour");
    notePaletteSize(palette, colours);
    noteAlphaDropped(palette, translucent);
    if (others > 0) {
        palette.notes.push_back(counted(others, "custom property", "custom properties") +
                                " of values other than #colours " + std::string(isOrAre(others)) +
                                " left out");
    }
    return palette;
}

std::string writeCssProperties(const Palette& palette) {
    std::string name = oneLineName(palette.name, "KROMBIX");
    for (std::size_t at; (at = name.find(kCommentEnd)) != std::string::npos;) {
        name.replace(at, kCommentEnd.size(), kCommentEndInName);
    }
    std::string text = "/* " + name + " */\n:root {\n";
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        text +=
            "  --palette-" + std::to_string(i) + ": #" + hexDigitsOf(palette.colours[i]) + ";\n";
    }
    text += "}\n";
    return text;
}

std::vector<std::string> cssWritingNotes(const Palette& palette) {
    if (palette.name.find(kCommentEnd) == std::string::npos) return {};
    return {"each */ of the name is written as * / (a comment ends at */)"};
}

}  // namespace krombix
