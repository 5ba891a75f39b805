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

struct Declaration {
    std::string text;
    std::size_t line;
};

// The style sheet taken apart at braces and semicolons: what stands between them.
struct Sheet {
    std::vector<Declaration> pieces;  // selectors among them, which start no "--"
    std::string firstComment;         // the one before anything else, if any
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trimSpace(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The text with each comment a blank, its line ends kept so that lines count as before.
std::string withoutComments(std::string_view text, std::string& firstComment) {
    std::string plain;
    plain.reserve(text.size());
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/' || i + 1 == text.size() || text[i + 1] != '*') {
            line += text[i] == '\n';
            plain += text[i];
            continue;
        }
        const std::size_t end = text.find(kCommentEnd, i + 2);
        if (end == std::string_view::npos) raiseFormatError(atLine(line) + "a comment has no end");
        const std::string_view comment = text.substr(i + 2, end - i - 2);
        if (firstComment.empty() && trimSpace(plain).empty()) {
            firstComment = oneLineName(trimSpace(comment), "");
        }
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

Sheet takeApart(std::string_view text) {
    Sheet sheet;
    const std::string plain = withoutComments(text, sheet.firstComment);
    std::size_t line = 0, pieceLine = 0;
    std::string piece;
    auto endPiece = [&] {
        const std::string_view trimmed = trimSpace(piece);
        if (!trimmed.empty()) sheet.pieces.push_back({std::string(trimmed), pieceLine});
        piece.clear();
    };
    for (char c : plain) {
        if (c == '{' || c == '}' || c == ';') {
            endPiece();
            continue;
        }
        if (piece.empty() && !isSpace(c)) pieceLine = line;
        if (c == '\n') ++line;
        if (!piece.empty() || !isSpace(c)) piece += c;
    }
    endPiece();
    return sheet;
}

}  // namespace

Palette readCssProperties(std::string_view bytes) {
    const Sheet sheet = takeApart(bytes);
    Palette palette;
    palette.name = sheet.firstComment;
    std::size_t colours = 0, translucent = 0, others = 0;
    for (const Declaration& piece : sheet.pieces) {
        const std::string_view text = piece.text;
        const std::size_t colon = text.find(':');
        if (!text.starts_with("--") || colon == std::string_view::npos) continue;
        std::string_view value = trimSpace(text.substr(colon + 1));
        if (value.ends_with(kImportant))
            value = trimSpace(value.substr(0, value.size() - kImportant.size()));
        if (!value.starts_with('#')) {
            ++others;
            continue;
        }
        const std::string_view digits = value.substr(1);
        std::string full;  // #rgb and #rgba have each digit twice
        if (digits.size() == 3 || digits.size() == 4) {
            for (char d : digits) full += {d, d};
        } else {
            full = digits;
        }
        const auto colour =
            parseHexColour(full, full.size() == 8 ? AlphaPlace::last : AlphaPlace::none);
        if (!colour) raiseFormatError(atLine(piece.line) + quoted(value) + " is no colour");
        if (colours < kTableSize) palette.colours[colours] = colour->rgb;
        if (colour->alpha < 255) ++translucent;
        ++colours;
    }
    if (colours == 0) raiseFormatError("the style sheet holds no custom property of a colour");
    notePaletteSize(palette, colours);
    noteAlphaDropped(palette, translucent);
    if (others > 0) {
        palette.notes.push_back(std::to_string(others) +
                                " custom properties of values other than #colours are left out");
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
